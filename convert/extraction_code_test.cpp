/*
 * Checks extraction codes two ways: through findShareLinks, whose found links are cut down to
 * link-and-code pairs and compared with each sample post's expected pairs, and through codeInLink
 * on single links.
 */
#include "convert/extraction_code.h"

#include <gtest/gtest.h>

#include "convert/share_link_finder.h"
#include "testsupport/share_posts.h"

namespace drovane {
namespace {

using testing::LinkAndCode;

std::vector<LinkAndCode> linksAndCodesIn(std::string_view text) {
  std::vector<LinkAndCode> found;
  for (const FoundLink& link : findShareLinks(text)) found.emplace_back(link.link, link.code);
  return found;
}

TEST(ExtractionCode, EachLinkOfAPostGetsExactlyItsOwnCode) {
  for (const testing::SharePost& post : testing::sharePosts()) {
    EXPECT_EQ(linksAndCodesIn(post.text), post.found) << post.what;
  }
}

// A code is looked for only so far past its link, so that reading a post in
// blocks costs bounded memory; a code farther away is none.
TEST(ExtractionCode, IsLookedForWithinItsReach) {
  const std::string link = "http://pan.teskora.com/s/1Aa2Bb3Cc";
  // The near label ends 1004 + 14 = 1018 bytes past the link, inside the 1024-byte reach, while
  // the far text's first 1024 bytes are only spaces, so its code is cut off.
  const std::string near = std::string(ExtractionCodeReach - 20, ' ') + "提取码:k3m9";
  const std::string far = std::string(ExtractionCodeReach, ' ') + "提取码:k3m9";
  EXPECT_EQ(linksAndCodesIn(link + near), (std::vector<LinkAndCode>{{link, "k3m9"}}));
  EXPECT_EQ(linksAndCodesIn(link + far), (std::vector<LinkAndCode>{{link, ""}}));
}

// "ab1" fails the length test, "ab-2" has the right length but its run stops at the dash, and
// "xpwd" has no '?' or '&' just before "pwd=".
TEST(ExtractionCode, InTheLinkOnlyAsAPwdParameterOfTheRightLength) {
  const struct {
    const char* link;
    const char* code;
  } cases[] = {
      {"http://h/s/abc?pwd=ab12", "ab12"},
      {"http://h/share/link?shareid=1&pwd=ab12&uk=2", "ab12"},
      {"http://h/s/abc?pwd=ab1", ""},
      {"http://h/s/abc?pwd=ab-2", ""},
      {"http://h/s/abc?xpwd=ab12", ""},
      {"http://h/s/abc", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(codeInLink(c.link), c.code) << c.link;
}

}  // namespace
}  // namespace drovane
