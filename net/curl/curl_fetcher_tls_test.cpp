// https against loopback servers with certificates made for the test: the
// same request over TLS, and certificates that must be refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "net/user_agent.h"
#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

ServerOptions tlsWith(TlsIdentity identity, bool ipv6 = false) {
  ServerOptions options;
  options.tls = std::move(identity);
  options.ipv6 = ipv6;
  return options;
}

std::string expectedRequest(const std::string& target, const std::string& host) {
  return "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: " + FetchUserAgent +
         "\r\nAccept: */*\r\n\r\n";
}

class Tls : public WireTest {};

TEST_F(Tls, CarriesTheSameRequest) {
  RawHttpServer server({replyWith(rawAnswer(200, {}, "secure"))}, tlsWith(trustedServer()));
  const FetchOutcome outcome = fetch(server.origin() + "/s/1abc#part");
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(outcome.body, "secure");
  EXPECT_THAT(server.requests(),
              ElementsAre(expectedRequest("/s/1abc", "127.0.0.1:" + std::to_string(server.port()))));
}

TEST_F(Tls, ReachesAnIpv6Literal) {
  RawHttpServer server({replyWith(rawAnswer(200, {}, "six"))}, tlsWith(trustedServer(), true));
  EXPECT_EQ(fetch(server.origin() + "/").body, "six");
  EXPECT_THAT(server.requests(), ElementsAre(expectedRequest("/", "[::1]:" + std::to_string(server.port()))));
}

TEST_F(Tls, IsFollowedToFromAPlainRedirect) {
  RawHttpServer secure({replyWith(rawAnswer(200, {}, "secure"))}, tlsWith(trustedServer()));
  RawHttpServer plain({replyWith(rawAnswer(302, {"Location: " + secure.origin() + "/in"}, ""))});
  EXPECT_EQ(fetch(plain.origin() + "/").body, "secure");
}

struct RefusedCase {
  std::string name;
  TlsIdentity identity;
  bool trustTestAuthority;
  std::string reason;  // what libcurl says
};

class RefusedCertificate : public WireTest, public ::testing::WithParamInterface<RefusedCase> {};

// Refused again on the next fetch, once the trusted certificates are loaded.
TEST_P(RefusedCertificate, FailsEveryFetchWithNothingSent) {
  if (!GetParam().trustTestAuthority) settings.caFile.clear();
  RawHttpServer server({replyWith(rawAnswer(200, {}, "should not be read")), replyOk()}, tlsWith(GetParam().identity));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const FetchOutcome outcome = fetch(server.origin() + "/");
    EXPECT_EQ(outcome.failure, FetchFailure::TlsFailed);
    EXPECT_EQ(outcome.details.detail, FailureDetail::CertificateUntrusted);
    EXPECT_THAT(outcome.details.clientMessage, HasSubstr(GetParam().reason));
    EXPECT_THAT(outcome.body, IsEmpty());
  }
  EXPECT_THAT(server.requests(), IsEmpty());
}

constexpr const char* UnknownIssuer = "SSL certificate problem: unable to get local issuer certificate";

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCertificate,
    ::testing::Values(RefusedCase{"WrongHost", wrongHostServer(), true,
                                  "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"},
                      RefusedCase{"Untrusted", untrustedServer(), true, UnknownIssuer},
                      RefusedCase{"Expired", expiredServer(), true, "SSL certificate problem: certificate has expired"},
                      RefusedCase{"TestAuthorityNotNamed", trustedServer(), false, UnknownIssuer}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovane::testing
