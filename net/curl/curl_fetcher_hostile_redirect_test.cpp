// Servers that try to steer the fetcher: redirect loops, odd redirect
// targets, cookies with odd attributes, and redirects that would carry
// secrets where they do not belong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

class HostileRedirect : public WireTest {};

TEST_F(HostileRedirect, LoopEndsAfterTheLimit) {
  RawHttpServer server(30, [](std::size_t, const std::string&) { return redirectTo("/again"); });
  const FetchOutcome outcome = fetch(server.origin() + "/again");
  EXPECT_EQ(outcome.failure, FetchFailure::TooManyRedirects);
  EXPECT_THAT(outcome.body, IsEmpty());
  EXPECT_EQ(server.connections(), 11);
}

TEST_F(HostileRedirect, ToAnyOtherSchemeIsRefused) {
  for (const std::string location : {"gopher://127.0.0.1/", "dict://127.0.0.1/x", "scp://127.0.0.1/x",
                                     "telnet://127.0.0.1/", "ldap://127.0.0.1/", "mailto:a@127.0.0.1",
                                     "smb://127.0.0.1/share", "tftp://127.0.0.1/x"}) {
    RawHttpServer server({redirectTo(location)});
    const FetchOutcome outcome = fetch(server.origin() + "/");
    EXPECT_EQ(outcome.failure, FetchFailure::UnsupportedScheme) << location;
    EXPECT_THAT(outcome.body, IsEmpty()) << location;
    EXPECT_EQ(outcome.status, 302) << location;
  }
}

bool isPrintableRequestHead(const std::string& request) {
  const std::size_t end = request.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  for (std::size_t i = 0; i < end; ++i) {
    const auto byte = static_cast<unsigned char>(request[i]);
    const bool lineEnd = request.compare(i, 2, "\r\n") == 0 || (i > 0 && request.compare(i - 1, 2, "\r\n") == 0);
    if (!lineEnd && (byte < 0x20 || byte > 0x7E)) return false;
  }
  return true;
}

struct LocationCase {
  std::string name;
  std::string location;
  std::string requestLine;  // of the request that follows; empty when none may follow
};

class RedirectTarget : public WireTest, public ::testing::WithParamInterface<LocationCase> {};

// A redirect target is the server's text, so it gets the same care as a
// typed link: it can neither add a header line nor put raw bytes on the wire.
TEST_P(RedirectTarget, IsSentCleanOrNotAtAll) {
  RawHttpServer server({redirectTo(GetParam().location), replyOk()});
  fetch(server.origin() + "/");
  const std::vector<std::string> requests = server.requests();
  ASSERT_THAT(requests, Not(IsEmpty()));
  for (const std::string& request : requests) EXPECT_TRUE(isPrintableRequestHead(request)) << request;
  if (GetParam().requestLine.empty()) {
    EXPECT_THAT(requests, SizeIs(1));
  } else {
    ASSERT_THAT(requests, SizeIs(2));
    EXPECT_EQ(requestLine(requests[1]), GetParam().requestLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedirectTarget,
    ::testing::Values(LocationCase{"Space", "/a b", "GET /a%20b HTTP/1.0"},
                      LocationCase{"HighBytes", "/\xB0\xA1?k=\xC4\xE3", "GET /%b0%a1?k=%c4%e3 HTTP/1.0"},
                      LocationCase{"Empty", "", ""},
                      LocationCase{"ControlByte", "/a\x01" "b", ""},
                      LocationCase{"DelByte", "/a\x7F" "b", ""},
                      // The server's own path: sent as it wrote it.
                      LocationCase{"DotSegments", "/a/../../b/./c", "GET /a/../../b/./c HTTP/1.0"},
                      LocationCase{"VeryLong", "/" + std::string(60'000, 'l'), "GET /" + std::string(60'000, 'l') +
                                                                                   " HTTP/1.0"}),
    [](const auto& info) { return info.param.name; });

// A redirect does not lower the bar: the place it points to must pass the
// same certificate checks, and the redirect's own body is not the page.
TEST_F(HostileRedirect, ToAnUntrustedCertificateFails) {
  ServerOptions untrusted;
  untrusted.tls = untrustedServer();
  RawHttpServer target({replyOk()}, untrusted);
  RawHttpServer server({redirectTo(target.origin() + "/")});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::TlsFailed);
  EXPECT_THAT(outcome.body, IsEmpty());
  EXPECT_THAT(target.requests(), IsEmpty());
}

// 127.0.0.2, a host that counts as remote: plain http to it is not trusted
// with Secure cookies.
ServerOptions onRemoteHost(bool tls = false) {
  ServerOptions options;
  options.otherIpv4Loopback = true;
  if (tls) options.tls = trustedServer();
  return options;
}

// Both servers are one host, so cookies that one sets are the other's too;
// only the Secure flag keeps a cookie off the plain connection.
TEST_F(HostileRedirect, FromHttpsToHttpIsFollowedWithoutSecureCookies) {
  RawHttpServer plain({replyWith(rawAnswer(200, {}, "plain"))}, onRemoteHost());
  RawHttpServer secure({redirectTo(plain.origin() + "/in", {"Set-Cookie: sec=1; Secure; Path=/",
                                                           "Set-Cookie: open=2; Path=/"}),
                        replyOk()},
                       onRemoteHost(true));
  const FetchOutcome outcome = fetch(secure.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(outcome.body, "plain");
  ASSERT_THAT(plain.requests(), SizeIs(1));
  EXPECT_THAT(headersNamed(plain.requests()[0], "Cookie"), ElementsAre("Cookie: open=2"));

  fetch(secure.origin() + "/again");
  ASSERT_THAT(secure.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(secure.requests()[1], "Cookie"), ElementsAre(HasSubstr("sec=1")));
}

// scheme://userInfo@host:port
std::string withUserInfo(std::string origin, std::string_view userInfo) {
  return origin.insert(origin.find("//") + 2, std::string(userInfo) + "@");
}

// The same host, 127.0.0.1, on another port, and on another port and scheme:
// however often the other place asks, it never gets the link's credentials.
TEST_F(HostileRedirect, ToAnotherPortOrSchemeCarriesNoCredentials) {
  RawHttpServer challenger(8, [](std::size_t, const std::string&) {
    return replyWith(rawAnswer(401, {"WWW-Authenticate: Basic realm=\"other\""}, "who?"));
  });
  ServerOptions tls;
  tls.tls = trustedServer();
  RawHttpServer plain({redirectTo(challenger.origin() + "/next")});
  RawHttpServer secure({redirectTo(challenger.origin() + "/next")}, tls);
  for (const RawHttpServer* start : {&plain, &secure}) {
    const std::string link = withUserInfo(start->origin(), "user:secret") + "/";
    const FetchOutcome outcome = fetch(link);
    EXPECT_EQ(outcome.status, 401) << link;
  }
  ASSERT_THAT(challenger.requests(), SizeIs(::testing::Ge(2u)));
  for (const std::string& request : challenger.requests()) {
    EXPECT_THAT(headersNamed(request, "Authorization"), IsEmpty()) << request;
  }
}

struct CookieCase {
  std::string name;
  std::vector<std::string> setCookies;  // Set-Cookie values of the first answer
  std::vector<std::string> sent;        // Cookie lines of the next request to /p/x
};

class OddCookie : public WireTest, public ::testing::WithParamInterface<CookieCase> {};

TEST_P(OddCookie, IsKeptOnlyAsItsAttributesAllow) {
  std::vector<std::string> headers;
  for (const std::string& value : GetParam().setCookies) headers.push_back("Set-Cookie: " + value);
  RawHttpServer server({replyOk(headers), replyOk()}, onRemoteHost());
  EXPECT_EQ(fetch(server.origin() + "/p/first").body, "ok");
  EXPECT_EQ(fetch(server.origin() + "/p/x").body, "ok");
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAreArray(GetParam().sent));
}

std::vector<std::string> manyCookies(int count) {
  std::vector<std::string> cookies;
  for (int i = 0; i < count; ++i) cookies.push_back("c" + std::to_string(i) + "=" + std::string(50, 'v') + "; Path=/");
  return cookies;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OddCookie,
    ::testing::Values(
        // The host keeps cookies at all, so that the empty rows mean something.
        CookieCase{"Plain", {"a=1"}, {"Cookie: a=1"}},
        CookieCase{"ForeignDomain", {"a=1; Domain=other.test"}, {}},
        CookieCase{"OtherPath", {"a=1; Path=/elsewhere"}, {}},
        CookieCase{"ExpiredAlready", {"a=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}, {}},
        CookieCase{"MaxAgeZero", {"a=1; Max-Age=0"}, {}},
        CookieCase{"MaxAgeNegative", {"a=1; Max-Age=-100"}, {}},
        CookieCase{"MaxAgeHuge", {"a=1; Max-Age=999999999999999999999999999"}, {"Cookie: a=1"}},
        CookieCase{"ExpiresNotADate", {"a=1; Expires=soon"}, {"Cookie: a=1"}},
        CookieCase{"UnknownAttributes", {"a=1; HttpOnly; SameSite=Strict; Priority=High; Partitioned; x"},
                   {"Cookie: a=1"}},
        CookieCase{"SecureOverPlainHttp", {"a=1; Secure"}, {}},
        CookieCase{"SecurePrefixOverPlainHttp", {"__Secure-a=1"}, {}},
        CookieCase{"HostPrefixOverPlainHttp", {"__Host-a=1; Path=/"}, {}},
        CookieCase{"ControlByteInValue", {"a=1\x01x"}, {}},
        CookieCase{"OnlySemicolons", {";;;"}, {}},
        CookieCase{"ValueOf5000Bytes", {"a=" + std::string(5000, 'v')}, {}},
        CookieCase{"LaterOneReplacesEarlier", {"a=1", "a=2"}, {"Cookie: a=2"}}),
    [](const auto& info) { return info.param.name; });

// However many cookies a server sets, the request that carries them back
// stays small.
class CookieFlood : public WireTest {};

TEST_F(CookieFlood, IsSentBackBounded) {
  std::vector<std::string> headers;
  for (const std::string& value : manyCookies(400)) headers.push_back("Set-Cookie: " + value);
  RawHttpServer server({replyOk(headers), replyOk()});
  fetch(server.origin() + "/");
  fetch(server.origin() + "/");
  ASSERT_THAT(server.requests(), SizeIs(2));
  const std::vector<std::string> cookie = headersNamed(server.requests()[1], "Cookie");
  ASSERT_THAT(cookie, SizeIs(1));
  EXPECT_LE(cookie[0].size(), 8 * 1024u);
}

}  // namespace
}  // namespace drovane::testing
