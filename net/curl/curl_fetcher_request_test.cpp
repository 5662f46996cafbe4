// What the fetcher puts on the wire, checked byte for byte at a loopback
// server: the request line, the header set, and links that must send
// nothing at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/net/curl_wire_test.h"
#include "testsupport/table_rows.h"
#include "testsupport/net/wire_cases.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string UserAgentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

class Request : public WireTest {};

TEST_F(Request, IsAPlainHttp10GetWithHostUserAgentAndOneAccept) {
  RawHttpServer server({replyWith(okAnswer())});
  const FetchOutcome outcome = fetch(server.origin() + "/s/1abc");
  EXPECT_EQ(outcome.body, "ok");
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(outcome.status, 200);
  // A non-default port is named in Host; nothing else is sent: no
  // Accept-Encoding, no Referer, no Expect, no body.
  EXPECT_THAT(server.requests(), ElementsAre("GET /s/1abc HTTP/1.0\r\n"
                                             "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n" +
                                             UserAgentLine + "\r\n"
                                             "Accept: */*\r\n"
                                             "\r\n"));
}

class RequestTarget : public WireTest, public ::testing::WithParamInterface<const TargetCase*> {};

TEST_P(RequestTarget, IsThePathAndQueryAsWritten) {
  RawHttpServer server({replyWith(okAnswer())});
  fetch(GetParam()->before + server.origin() + GetParam()->after);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(requestLine(server.requests()[0]), "GET " + GetParam()->target + " HTTP/1.0");
}

INSTANTIATE_TEST_SUITE_P(Table, RequestTarget, rowsOf(targetCases()),
                         [](const auto& info) { return info.param->name; });

class NothingSent : public WireTest, public ::testing::WithParamInterface<const RefusedLinkCase*> {};

TEST_P(NothingSent, WhenTheLinkIsRefused) {
  RawHttpServer server({replyWith(okAnswer())});
  const FetchOutcome outcome = fetch(withHostPort(GetParam()->link, server.port()));
  EXPECT_EQ(outcome.failure, GetParam()->failure);
  EXPECT_THAT(outcome.body, IsEmpty());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(server.connections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NothingSent, rowsOf(refusedLinkCases()),
                         [](const auto& info) { return info.param->name; });

// A loopback server stands in as the proxy that http_proxy names; only it
// "resolves" share.test, so a request that skipped the proxy would fail.
class ThroughProxy : public WireTest {
 protected:
  explicit ThroughProxy(int answers = 1) : proxy(std::vector<Script>(answers, replyWith(okAnswer()))) {
    environment.set("http_proxy", proxy.origin());
  }

  RawHttpServer proxy;
};

TEST_F(ThroughProxy, SendsTheAbsoluteLinkAndTheSameHeaders) {
  const FetchOutcome outcome = fetch("http://share.test/s/1abc?x=1#part");
  EXPECT_EQ(outcome.body, "ok");
  // No Proxy-Connection: Keep-Alive either, since the body is read until
  // the connection closes.
  EXPECT_THAT(proxy.requests(), ElementsAre("GET http://share.test/s/1abc?x=1 HTTP/1.0\r\n"
                                            "Host: share.test\r\n" +
                                            UserAgentLine + "\r\n"
                                            "Accept: */*\r\n"
                                            "\r\n"));
}

struct HostCase {
  std::string name;
  std::string link;
  std::string hostLine;  // empty: nothing may be sent
};

std::string hostOfLength(std::size_t length) {
  std::string host;
  for (char label = 'a'; host.size() < length; ++label) {
    if (!host.empty()) host += '.';
    host += std::string(std::min<std::size_t>(63, length - host.size()), label);
  }
  return host;
}

class HostHeader : public ThroughProxy, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostHeader, NamesThePortOnlyWhenItIsNotTheDefault) {
  const FetchOutcome outcome = fetch(GetParam().link);
  if (GetParam().hostLine.empty()) {
    EXPECT_EQ(outcome.failure, FetchFailure::InvalidLink);
    EXPECT_EQ(proxy.connections(), 0);
    return;
  }
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_THAT(headersNamed(proxy.requests()[0], "Host"), ElementsAre(GetParam().hostLine));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostHeader,
    ::testing::Values(HostCase{"DefaultPort", "http://share.test/", "Host: share.test"},
                      HostCase{"DefaultPortWritten", "http://share.test:80/", "Host: share.test"},
                      HostCase{"OtherPort", "http://share.test:8080/", "Host: share.test:8080"},
                      HostCase{"Host255", "http://" + hostOfLength(255) + "/", "Host: " + hostOfLength(255)},
                      HostCase{"Host256", "http://" + hostOfLength(256) + "/", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(ThroughProxy, IsSkippedForHostsInNoProxy) {
  RawHttpServer direct({replyWith(rawAnswer(200, {}, "direct"))});
  environment.set("no_proxy", "127.0.0.1");
  EXPECT_EQ(fetch(direct.origin() + "/").body, "direct");
  EXPECT_EQ(proxy.connections(), 0);
}

}  // namespace
}  // namespace drovane::testing
