// What a libcurl fetch tells beyond its failure: where it went last, through
// which proxy, libcurl's own words for a failure, and Retry-After.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testsupport/net/curl_wire_test.h"
#include "testsupport/net/refusing_port.h"

namespace drovane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

class Details : public WireTest {};

// The peer is reported as host:port with no scheme, which is the form this helper builds for
// comparison.
std::string hostPort(const RawHttpServer& server) { return "127.0.0.1:" + std::to_string(server.port()); }

// The reported peer is the redirect's target, not the first server. A successful direct fetch
// reports no proxy, no libcurl message and no Retry-After.
TEST_F(Details, NameTheLastPeerAfterRedirects) {
  RawHttpServer target({replyWith(okAnswer())});
  RawHttpServer server({redirectTo(target.origin() + "/final")});
  const FetchOutcome outcome = fetch(server.origin() + "/s/1abc");
  EXPECT_EQ(outcome.details.peer, hostPort(target));
  EXPECT_THAT(outcome.details.proxy, IsEmpty());
  EXPECT_THAT(outcome.details.clientMessage, IsEmpty());
  EXPECT_EQ(outcome.details.retryAfter, std::nullopt);
}

TEST_F(Details, NameThePeerThatRefusedWithLibcurlsWords) {
  RefusingPort refusing;
  const std::string peer = "127.0.0.1:" + std::to_string(refusing.port());
  const FetchOutcome outcome = fetch("http://" + peer + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::ConnectFailed);
  EXPECT_EQ(outcome.details.peer, peer);
  // The message comes from libcurl, which names the refused port; only that substring is checked,
  // not its wording.
  EXPECT_THAT(outcome.details.clientMessage, HasSubstr(std::to_string(refusing.port())));
}

// The ftp scheme is refused before any connection, so there is no peer and libcurl has nothing to
// say.
TEST_F(Details, AreEmptyWhenNothingWasSent) {
  const FetchOutcome outcome = fetch("ftp://127.0.0.1/");
  EXPECT_EQ(outcome.failure, FetchFailure::UnsupportedScheme);
  EXPECT_THAT(outcome.details.peer, IsEmpty());
  EXPECT_THAT(outcome.details.clientMessage, IsEmpty());
}

TEST_F(Details, CarryTheTlsReason) {
  ServerOptions options;
  options.tls = untrustedServer();
  RawHttpServer server({replyWith(okAnswer())}, options);
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::TlsFailed);
  // The untrusted certificate fails the handshake, and libcurl's message names the certificate.
  EXPECT_THAT(outcome.details.clientMessage, HasSubstr("certificate"));
}

// A transfer the fetch itself ends is no failure of libcurl's to explain.
TEST_F(Details, SayNothingOfLibcurlWhenTheCapEndsTheTransfer) {
  settings.bodyCap = 10;
  RawHttpServer server({replyWith(rawAnswer(200, {}, std::string(100, 'x')))});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::BodyCapReached);
  EXPECT_THAT(outcome.details.clientMessage, IsEmpty());
}

TEST_F(Details, NameTheProxyTheEnvironmentChose) {
  RawHttpServer proxy({replyWith(okAnswer())});
  environment.set("http_proxy", proxy.origin());
  EXPECT_EQ(fetch("http://share.test/s/1abc").details.proxy, proxy.origin());
  environment.set("no_proxy", "127.0.0.1");
  RawHttpServer direct({replyWith(okAnswer())});
  const FetchOutcome outcome = fetch(direct.origin() + "/");
  EXPECT_EQ(outcome.body, "ok");
  EXPECT_THAT(outcome.details.proxy, IsEmpty());
}

struct RetryCase {
  std::string name;
  std::vector<std::string> headers;
  // atLeast is a lower bound, because a date is turned into a wait counted from the moment of the
  // fetch.
  std::optional<std::chrono::seconds> atLeast;  // nullopt: none reported
};

class RetryAfter : public WireTest, public ::testing::WithParamInterface<RetryCase> {};

// A wait must be reported exactly when the row expects one, and it must be at least the row's
// bound.
TEST_P(RetryAfter, IsReadFromTheFinalAnswer) {
  RawHttpServer server({replyWith(rawAnswer(503, GetParam().headers, "busy"))});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.status, 503);
  ASSERT_EQ(outcome.details.retryAfter.has_value(), GetParam().atLeast.has_value());
  if (GetParam().atLeast) {
    EXPECT_GE(*outcome.details.retryAfter, *GetParam().atLeast);
  }
}

// 9223372036854776 s is just past the largest signed 64-bit count of milliseconds
// (9223372036854775807 ms, about 9223372036854775.8 s), yet it arrives whole. Thirty digits pass
// any 64-bit count and come back as seconds::max(). A zero, a past date or text that is not a date
// reports no wait.
INSTANTIATE_TEST_SUITE_P(
    Table, RetryAfter,
    ::testing::Values(RetryCase{"Seconds", {"Retry-After: 120"}, 120s},
                      RetryCase{"NotADate", {"Retry-After: soon"}, std::nullopt},
                      RetryCase{"FutureDate", {"Retry-After: Thu, 31 Dec 2099 23:59:59 GMT"}, 24h * 365},
                      RetryCase{"PastDate", {"Retry-After: Sun, 06 Nov 1994 08:49:37 GMT"}, std::nullopt},
                      // Waits too long for milliseconds, and for any 64-bit count, reach the caller whole.
                      RetryCase{"SecondsPastMilliseconds", {"Retry-After: 9223372036854776"}, 9223372036854776s},
                      RetryCase{"ThirtyDigits", {"Retry-After: 123456789012345678901234567890"},
                                std::chrono::seconds::max()},
                      RetryCase{"YearNineThousandNineHundredNinetyNine", {"Retry-After: Fri, 31 Dec 9999 23:59:59 GMT"},
                                24h * 365 * 7900},
                      RetryCase{"Zero", {"Retry-After: 0"}, std::nullopt},
                      RetryCase{"None", {}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovane::testing
