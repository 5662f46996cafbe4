#include "convert/share_link_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovane {
namespace {

std::vector<std::string> linksIn(std::string_view text) {
  std::vector<std::string> links;
  for (const FoundLink& found : findShareLinks(text)) links.push_back(found.link);
  return links;
}

using Links = std::vector<std::string>;

const std::string Short = "https://pan.example/s/1AbC-d_9";
const std::string Long = "http://pan.example/share/link?shareid=123&uk=456";

TEST(ShareLinkFinder, FindsLinksWhereverPeopleWriteThem) {
  const std::string gbkAfter = "\xCC\xE1\xC8\xA1\xC2\xEB";  // 提取码 in GBK
  const struct {
    const char* what;
    std::string text;
    Links links;
  } cases[] = {
      {"bare", Short, {Short}},
      {"forum post", "链接: " + Short + " 提取码: abcd", {Short}},
      {"glued to Chinese text", "链接" + Short + "提取码abcd", {Short}},
      {"glued to GBK text", "\xC1\xB4\xBD\xD3" + Short + gbkAfter, {Short}},
      {"full-width punctuation", "看这个：" + Short + "，还有" + Long + "。", {Short, Long}},
      {"brackets and quotes", "(" + Short + ") [" + Long + "] 【" + Short + "】 \"" + Long + "\" 「" + Short + "」",
       {Short, Long}},
      {"HTML source", "<a href=\"" + Short + "\">" + Short + "</a>", {Short}},
      {"HTML-escaped ampersand", "<a href=\"http://pan.example/share/link?shareid=123&amp;uk=456\">x</a>", {Long}},
      {"Markdown", "[网盘](" + Short + ") and <" + Long + ">", {Short, Long}},
      {"chat lines", Short + "\n" + Long + "\r\n" + Short + "\n", {Short, Long}},
      {"case of the scheme", "HTTPS://pan.example/s/x", {"HTTPS://pan.example/s/x"}},
      {"a port and an address", "http://127.0.0.1:8080/s/a http://[::1]:80/s/b", {"http://127.0.0.1:8080/s/a", "http://[::1]:80/s/b"}},
      {"ends where the code ends", Short + "/more?x=1", {Short}},
      {"ends after the key", Long + "&from=share#top", {Long}},
      {"no scheme", "pan.example/s/abc www.pan.example/share/link?shareid=1&uk=2", {}},
      {"other paths", "http://pan.example/share/other?shareid=1&uk=2 http://pan.example/x/s/abc", {}},
      {"empty code", "http://pan.example/s/ http://pan.example/s/。", {}},
      {"key missing", "http://pan.example/share/link?shareid=1", {}},
      {"parameters swapped", "http://pan.example/share/link?uk=2&shareid=1", {}},
      {"code too long to be one", "http://pan.example/s/" + std::string(65, 'a'), {}},
      {"code of the longest length", "http://pan.example/s/" + std::string(64, 'a'), {"http://pan.example/s/" + std::string(64, 'a')}},
      {"host too long to be one", "http://" + std::string(256, 'h') + "/s/abc", {}},
      {"an unfinished link", "http://pan.example/s", {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(linksIn(c.text), c.links) << c.what;
}

TEST(ShareLinkFinder, GivesEachLinkOnceWhereItFirstStands) {
  const std::string escaped = "http://pan.example/share/link?shareid=123&amp;uk=456";
  const std::string text = "a " + escaped + " b " + Short + " " + Long + " " + Short;
  const std::vector<FoundLink> found = findShareLinks(text);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].link, Long);
  EXPECT_EQ(found[0].start, 2u);
  EXPECT_EQ(found[0].end, 2 + escaped.size());
  EXPECT_EQ(found[1].link, Short);
  EXPECT_EQ(found[1].start, text.find(Short));
}

// A page made of near-links: each candidate is given up within a bounded
// look ahead, so the search stays linear.
TEST(ShareLinkFinder, GivesUpNearLinksQuickly) {
  std::string text;
  while (text.size() < (4 << 20)) text += "http://" + std::string(200, 'h') + "/s";
  EXPECT_TRUE(findShareLinks(text).empty());
}

}  // namespace
}  // namespace drovane
