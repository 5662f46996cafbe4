/*
 * Checks the link splitter from four sides with parameterized tables. The first table lists links
 * that prepareLink must accept, with the parts each must give. The second lists links it must
 * refuse, with the FetchFailure for each. The third tests length limits at their exact edges, and
 * the fourth checks the URL that requestUrl rebuilds from accepted parts. Expected parts come from
 * small helpers that start from an http link on port 80 and add credentials or a fragment, so each
 * row names only what differs. A last test checks that splitLink cuts any text, link or not, into
 * pieces that join back to it exactly.
 */
#include "net/link_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane {
namespace {

// Parts are compared whole with ==, so fields a row leaves unset must stay as a
// default-constructed LinkParts has them.
struct AcceptedCase {
  std::string link;
  LinkParts parts;
};

// Starts from a default LinkParts, so user, password and fragment keep their defaults unless
// withCredentials or withFragment set them.
LinkParts linkParts(std::string scheme, std::string host, std::uint16_t port, std::string target) {
  LinkParts parts;
  parts.scheme = std::move(scheme);
  parts.host = std::move(host);
  parts.port = port;
  parts.target = std::move(target);
  return parts;
}

// Port defaults to 80, so rows for plain http links need not name it; the rows written with ":",
// ":80" or ":00080" expect this same 80.
LinkParts http(std::string host, std::string target, std::uint16_t port = 80) {
  return linkParts("http", std::move(host), port, std::move(target));
}

// Takes the parts by value and returns the changed copy, so it can wrap http(...) inline in a
// table row.
LinkParts withCredentials(LinkParts parts, std::string user, std::string password) {
  parts.user = std::move(user);
  parts.password = std::move(password);
  return parts;
}

LinkParts withFragment(LinkParts parts, std::string fragment) {
  parts.fragment = std::move(fragment);
  return parts;
}

class AcceptedLink : public ::testing::TestWithParam<AcceptedCase> {};

// The ASSERT stops the test on a refusal, so parts are compared only for links that were accepted.
TEST_P(AcceptedLink, SplitsIntoItsParts) {
  const PreparedLink prepared = prepareLink(GetParam().link);
  ASSERT_EQ(prepared.failure, FetchFailure::None);
  EXPECT_EQ(prepared.parts, GetParam().parts);
}

// The rows show these rules. Blanks around the link are trimmed. The scheme matches without case,
// while host and path keep theirs. A missing path becomes "/", and a bare query gets "/" before
// its "?". An empty port or one with leading zeros gives 80. IPv6 hosts keep their brackets. User
// info ends at the last "@" before the host, so "a@b:c@h" gives user "a@b". The password starts
// after the first ":" of the user info, so "u:p:q" gives password "p:q".
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedLink,
    ::testing::Values(
        AcceptedCase{"http://pan.teskora.com/s/1abc", http("pan.teskora.com", "/s/1abc")},
        AcceptedCase{" \t http://h/p \r\n", http("h", "/p")},
        AcceptedCase{"HTTP://Host.Example/P", http("Host.Example", "/P")},
        AcceptedCase{"https://h", linkParts("https", "h", 443, "/")},
        AcceptedCase{"http://h?x=1", http("h", "/?x=1")},
        AcceptedCase{"http://h#top", withFragment(http("h", "/"), "top")},
        AcceptedCase{"http://h:8080/a", http("h", "/a", 8080)},
        AcceptedCase{"http://h:/a", http("h", "/a")},
        AcceptedCase{"http://h:00080/a", http("h", "/a")},
        AcceptedCase{"http://h:65535/", http("h", "/", 65535)},
        AcceptedCase{"http://[::1]:8080/", http("[::1]", "/", 8080)},
        AcceptedCase{"http://[2001:db8::7]/", http("[2001:db8::7]", "/")},
        AcceptedCase{"http://[::ffff:127.0.0.1]/", http("[::ffff:127.0.0.1]", "/")},
        AcceptedCase{"http://us%40er:pa%3Ass@h/", withCredentials(http("h", "/"), "us%40er", "pa%3Ass")},
        AcceptedCase{"http://u:p@h/", withCredentials(http("h", "/"), "u", "p")},
        AcceptedCase{"http://u@h/", withCredentials(http("h", "/"), "u", "")},
        AcceptedCase{"http://u:p:q@h/", withCredentials(http("h", "/"), "u", "p:q")},
        AcceptedCase{"http://a@b:c@h/", withCredentials(http("h", "/"), "a@b", "c")},
        // The fragment is split off; query and escapes pass unchanged.
        AcceptedCase{"http://h/s/x#more#again", withFragment(http("h", "/s/x"), "more#again")},
        AcceptedCase{"http://h/share/link?shareid=12&uk=34", http("h", "/share/link?shareid=12&uk=34")},
        AcceptedCase{"http://h/a%20b%2Fc?q=%41%zz", http("h", "/a%20b%2Fc?q=%41%zz")},
        AcceptedCase{"http://h/%2e%2e/x", http("h", "/%2e%2e/x")},
        AcceptedCase{"http://h/a%", http("h", "/a%")},
        // Spaces and bytes above 7F are escaped; nothing else is.
        AcceptedCase{"http://h/a b?c d#e f", withFragment(http("h", "/a%20b?c%20d"), "e f")},
        AcceptedCase{"http://h/\xB0\xA1?k=\xC4\xE3", http("h", "/%B0%A1?k=%C4%E3")},
        AcceptedCase{"http://h/{|}\"<>`^[]", http("h", "/{|}\"<>`^[]")},
        // Dot segments resolved in the path only, never above the root.
        AcceptedCase{"http://h/a/./b/../c", http("h", "/a/c")},
        AcceptedCase{"http://h/a/b/..", http("h", "/a/")},
        AcceptedCase{"http://h/a/.", http("h", "/a/")},
        AcceptedCase{"http://h/a/..", http("h", "/")},
        AcceptedCase{"http://h/../../x", http("h", "/x")},
        AcceptedCase{"http://h/a/.b/..c/", http("h", "/a/.b/..c/")},
        AcceptedCase{"http://h//x/", http("h", "//x/")},
        AcceptedCase{"http://h/a?x=/../y", http("h", "/a?x=/../y")}));

// Only the failure is checked for these rows; refused links carry no expected parts.
struct RefusedCase {
  std::string link;
  FetchFailure failure;
};

class RefusedLink : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLink, FailsBeforeAnythingIsSent) { EXPECT_EQ(prepareLink(GetParam().link).failure, GetParam().failure); }

using enum FetchFailure;

// Blank-only text counts as EmptyLink, not InvalidLink. A link with no "//", no host, or an empty
// host after the user info is InvalidLink rather than an unsupported scheme, while any scheme
// other than http or https, even "httpx", is UnsupportedScheme. Ports 0 and 65536 bound the range
// from both sides, and a 23-digit port must be refused too. A host is refused for a percent-escape
// or a byte above 7F, although the path takes both.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedLink,
    ::testing::Values(
        RefusedCase{"", EmptyLink}, RefusedCase{" \t\r\n ", EmptyLink},
        // Not absolute links.
        RefusedCase{"pan.teskora.com/s/abc", InvalidLink}, RefusedCase{"//h/x", InvalidLink},
        RefusedCase{"127.0.0.1:8080/x", InvalidLink}, RefusedCase{"http:/h/x", InvalidLink},
        RefusedCase{"http:h", InvalidLink}, RefusedCase{"http://", InvalidLink}, RefusedCase{"http:///x", InvalidLink},
        RefusedCase{"http://u@/x", InvalidLink}, RefusedCase{"http://:80/x", InvalidLink},
        // Other schemes.
        RefusedCase{"ftp://h/x", UnsupportedScheme}, RefusedCase{"file:///etc/passwd", UnsupportedScheme},
        RefusedCase{"mailto:a@b", UnsupportedScheme}, RefusedCase{"javascript:alert(1)", UnsupportedScheme},
        RefusedCase{"httpx://h/", UnsupportedScheme},
        // Bad ports.
        RefusedCase{"http://h:0/", InvalidLink}, RefusedCase{"http://h:65536/", InvalidLink},
        RefusedCase{"http://h:8o/", InvalidLink}, RefusedCase{"http://h:-1/", InvalidLink},
        RefusedCase{"http://h:99999999999999999999999/", InvalidLink},
        // Bad hosts.
        RefusedCase{"http://[::1/", InvalidLink}, RefusedCase{"http://[zz::1]/", InvalidLink},
        RefusedCase{"http://[fe80::1%25lo]/", InvalidLink}, RefusedCase{"http://[::1]]/", InvalidLink},
        RefusedCase{"http://[127.0.0.1]/", InvalidLink}, RefusedCase{"http://[::1]x/", InvalidLink},
        RefusedCase{"http://h h/", InvalidLink}, RefusedCase{"http://\xB0\xA1.com/", InvalidLink},
        RefusedCase{"http://h%41/", InvalidLink},
        // Control bytes inside: they could add header lines.
        RefusedCase{"http://h/a\r\nX-Injected: 1", InvalidLink}, RefusedCase{"http://h/a\nb", InvalidLink},
        RefusedCase{"http://h/a\rb", InvalidLink}, RefusedCase{"http://h/a\tb", InvalidLink},
        RefusedCase{std::string("http://h/a\0b", 12), InvalidLink}, RefusedCase{"http://h/a\x01", InvalidLink},
        RefusedCase{"http://h/a\x7F", InvalidLink}, RefusedCase{"http://u\r\n:p@h/", InvalidLink},
        RefusedCase{"http://h/#a\nb", InvalidLink}));

// The name becomes the test's suffix through the lambda closing the instantiation, so a failure
// names the edge that broke.
struct LimitCase {
  std::string name;
  std::string link;
  bool accepted;
};

// Zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class LinkLimit : public ::testing::TestWithParam<LimitCase> {};

// Every link over a limit must fail as InvalidLink, never with another failure. The edges trace as
// follows. "/" plus 2046 't' gives a target of 2047, accepted. "/?" plus 2046 'q' gives 2048,
// refused. "/" plus 2040 't', then "#" and 5 'f', gives 2047, so the fragment and its "#" count
// toward the target. "/" plus 1023 "./" plus "a" gives 2048 and is refused, even though it would
// resolve to "/a". "[::" plus 250 characters plus "11]" makes a 256-character host.
TEST_P(LinkLimit, HoldsAtItsEdge) {
  const FetchFailure expected = GetParam().accepted ? FetchFailure::None : FetchFailure::InvalidLink;
  EXPECT_EQ(prepareLink(GetParam().link).failure, expected);
}

// Counted as written: before escaping and before dot segments are resolved.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkLimit,
    ::testing::Values(
        LimitCase{"Host255", "http://" + std::string(255, 'h') + "/", true},
        LimitCase{"Host256", "http://" + std::string(256, 'h') + "/", false},
        LimitCase{"Ipv6Host256", "http://[::" + repeated("1:", 125) + "11]/", false},
        LimitCase{"User127", "http://" + std::string(127, 'u') + ":p@h/", true},
        LimitCase{"User128", "http://" + std::string(128, 'u') + ":p@h/", false},
        LimitCase{"Password127", "http://u:" + std::string(127, 'p') + "@h/", true},
        LimitCase{"Password128", "http://u:" + std::string(128, 'p') + "@h/", false},
        LimitCase{"Target2047", "http://h/" + std::string(2046, 't'), true},
        LimitCase{"Target2048", "http://h/" + std::string(2047, 't'), false},
        LimitCase{"Query2048", "http://h/?" + std::string(2046, 'q'), false},
        LimitCase{"FragmentCounts2047", "http://h/" + std::string(2040, 't') + "#" + std::string(5, 'f'), true},
        LimitCase{"FragmentCounts2048", "http://h/" + std::string(2040, 't') + "#" + std::string(6, 'f'), false},
        LimitCase{"EscapesNotCounted", "http://h/" + std::string(2000, '\xB0'), true},
        LimitCase{"DotSegmentsCounted", "http://h/" + repeated("./", 1023) + "a", false},
        LimitCase{"BlanksAroundNotCounted", "  http://h/" + std::string(2046, 't') + "\r\n", true}),
    [](const auto& info) { return info.param.name; });

// After escaping, the target holds "/" plus 2046 "%B0", 6139 characters, well past 2047, yet it is
// accepted. The limit counts bytes as written, and escaping keeps every byte rather than cutting
// the target to fit.
TEST(LinkLimit, EscapedTargetKeepsEveryByte) {
  const PreparedLink prepared = prepareLink("http://h/" + std::string(2046, '\xB0'));
  ASSERT_EQ(prepared.failure, FetchFailure::None);
  EXPECT_EQ(prepared.parts.target, "/" + repeated("%B0", 2046));
}

struct UrlCase {
  std::string link;
  std::string url;
};

class RequestUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RequestUrl, NamesThePortOnlyWhenNotTheDefault) {
  const PreparedLink prepared = prepareLink(GetParam().link);
  ASSERT_EQ(prepared.failure, FetchFailure::None);
  EXPECT_EQ(requestUrl(prepared.parts), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Table, RequestUrl,
                         ::testing::Values(UrlCase{"http://u:p@h:80/a#f", "http://h/a"},
                                           UrlCase{"https://h:443", "https://h/"},
                                           UrlCase{"http://h:443/", "http://h:443/"},
                                           UrlCase{"https://h:80/", "https://h:80/"},
                                           UrlCase{"http://[::1]:8080/x?y", "http://[::1]:8080/x?y"}));

// Any text splits, link or not, and the pieces put together give it back.
TEST(SplitLink, CutsAnyTextWhereItsPiecesMeet) {
  const struct {
    std::string_view link, beforeAuthority, userInfo;
    bool hasUserInfo;
    std::string_view hostAndPort, rest;
  } cases[] = {
      {"http://h.test:80/s/x?q#f", "http://", "", false, "h.test:80", "/s/x?q#f"},
      {"https://me:pa@ss@h.test/", "https://", "me:pa@ss", true, "h.test", "/"},
      {"http://@h.test", "http://", "", true, "h.test", ""},
      {"http://h.test?next=a:b@c", "http://", "", false, "h.test", "?next=a:b@c"},
      {"http://h.test#a@b", "http://", "", false, "h.test", "#a@b"},
      {"me:pw@h.test/share/link", "", "me:pw", true, "h.test", "/share/link"},
      {"proxy.test:3128", "", "", false, "proxy.test:3128", ""},
      {"http://[::1]:8080/x", "http://", "", false, "[::1]:8080", "/x"},
      {"", "", "", false, "", ""},
  };
  // The authority starts after "://" when the text has one, and otherwise at the start, as in
  // "proxy.test:3128". An "@" counts only before the first "/", "?" or "#", so "?next=a:b@c" and
  // "#a@b" stay in rest. Within the authority the cut is at the last "@", so "me:pa@ss" is all
  // user info.
  for (const auto& c : cases) {
    const LinkPieces pieces = splitLink(c.link);
    EXPECT_EQ(pieces.beforeAuthority, c.beforeAuthority) << c.link;
    EXPECT_EQ(pieces.userInfo, c.userInfo) << c.link;
    EXPECT_EQ(pieces.hasUserInfo, c.hasUserInfo) << c.link;
    EXPECT_EQ(pieces.hostAndPort, c.hostAndPort) << c.link;
    EXPECT_EQ(pieces.rest, c.rest) << c.link;
    // Only the "@" is added back, which checks that the pieces cover the text with nothing lost
    // but that one separator.
    const std::string joined = std::string(pieces.beforeAuthority) + std::string(pieces.userInfo) +
                               (pieces.hasUserInfo ? "@" : "") + std::string(pieces.hostAndPort) +
                               std::string(pieces.rest);
    EXPECT_EQ(joined, c.link);
  }
}

}  // namespace
}  // namespace drovane
