/*
 * Checks findShareLinks on text as people post it: links glued to Chinese or GBK bytes, inside
 * brackets, quotes, HTML and Markdown, with ports, bracketed addresses and "&amp;", beside near
 * misses that must give nothing. Further tests check that a repeated link is reported once, at its
 * first place and with its offsets; that long-form parameters may stand in any order among others;
 * and that a page made only of near-links still finishes.
 */
#include "convert/share_link_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovane {
namespace {

// Drops each link's offsets and code, so a case can compare a plain list of link texts.
std::vector<std::string> linksIn(std::string_view text) {
  std::vector<std::string> links;
  for (const FoundLink& found : findShareLinks(text)) links.push_back(found.link);
  return links;
}

using Links = std::vector<std::string>;

// The code holds '-' and '_', both code characters, so the whole of it must be kept up to the '9'.
const std::string Short = "https://pan.example/s/1AbC-d_9";
// Both shareid and uk are needed; with either one missing there is no link, as the "key missing"
// case checks.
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
      {"ends after the last parameter", Long + "&from=share#top", {Long + "&from=share"}},
      {"no scheme", "pan.example/s/abc www.pan.example/share/link?shareid=1&uk=2", {}},
      {"other paths", "http://pan.example/share/other?shareid=1&uk=2 http://pan.example/x/s/abc", {}},
      {"empty code", "http://pan.example/s/ http://pan.example/s/。", {}},
      {"key missing", "http://pan.example/share/link?shareid=1", {}},
      {"code too long to be one", "http://pan.example/s/" + std::string(65, 'a'), {}},
      {"code of the longest length", "http://pan.example/s/" + std::string(64, 'a'), {"http://pan.example/s/" + std::string(64, 'a')}},
      {"host too long to be one", "http://" + std::string(256, 'h') + "/s/abc", {}},
      {"an unfinished link", "http://pan.example/s", {}},
      {"nothing", "", {}},
  };
  // Each failure names its case, since one test body runs every case.
  for (const auto& c : cases) EXPECT_EQ(linksIn(c.text), c.links) << c.what;
}

TEST(ShareLinkFinder, GivesEachLinkOnceWhereItFirstStands) {
  // This is Long written with "&amp;": once that is read as '&' it is the same link as Long, so a
  // later Long counts as a repeat of it.
  const std::string escaped = "http://pan.example/share/link?shareid=123&amp;uk=456";
  // The text is escaped at offset 2, then Short, then Long (a repeat of escaped), then Short
  // again, so only two links are distinct.
  const std::string text = "a " + escaped + " b " + Short + " " + Long + " " + Short;
  const std::vector<FoundLink> found = findShareLinks(text);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].link, Long);
  EXPECT_EQ(found[0].start, 2u);
  // end counts the bytes as written, "&amp;" included, so it lies four bytes past start plus the
  // length of Long.
  EXPECT_EQ(found[0].end, 2 + escaped.size());
  EXPECT_EQ(found[1].link, Short);
  // find returns the first Short, so the second Short must not move the reported start.
  EXPECT_EQ(found[1].start, text.find(Short));
}

// Long links as posts write them: the parameters in either order, others
// among them, HTML's "&amp;"; each found as written but for "&amp;", and
// ending where its last parameter does.
TEST(ShareLinkFinder, FindsLongLinksWithTheirParametersInAnyOrder) {
  const std::string base = "http://pan.example/share/link?";
  // Sixty-five sevens, one byte past LongestMarkerValue, so a value of this length can end no
  // link.
  const std::string tooLongValue(65, '7');
  const struct {
    const char* what;
    std::string text;
    Links links;
  } cases[] = {
      {"uk first", "见 " + base + "uk=456&shareid=123 。", {base + "uk=456&shareid=123"}},
      {"a file id after", base + "shareid=123&uk=456&fid=789012", {base + "shareid=123&uk=456&fid=789012"}},
      {"a file id between", base + "uk=456&fid=789012&shareid=123", {base + "uk=456&fid=789012&shareid=123"}},
      {"third", base + "shareid=123&uk=456&third=0提取码", {base + "shareid=123&uk=456&third=0"}},
      {"HTML source, uk first", "<a href=\"" + base + "uk=456&amp;shareid=123&amp;fid=7\">",
       {base + "uk=456&shareid=123&fid=7"}},
      {"a value with a dot and an escape", base + "shareid=1&uk=2&from=a.b%20c", {base + "shareid=1&uk=2&from=a.b%20c"}},
      {"a trailing ampersand", base + "shareid=1&uk=2& and", {base + "shareid=1&uk=2"}},
      {"an HTML entity after", base + "shareid=1&uk=2&nbsp;", {base + "shareid=1&uk=2"}},
      {"a parameter with no value after", base + "shareid=1&uk=2&fid=", {base + "shareid=1&uk=2"}},
      {"an over-long value after", base + "shareid=1&uk=2&fid=" + tooLongValue, {base + "shareid=1&uk=2"}},
      {"the id given twice", base + "shareid=1&shareid=2&uk=3", {}},
      {"the key past the most parameters", base + "shareid=1&a=1&b=1&c=1&d=1&e=1&uk=2", {}},
      {"the key's value not digits", base + "shareid=1&uk=abc", {}},
      {"an over-long id", base + "uk=2&shareid=" + tooLongValue, {}},
      {"no parameters", base, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(linksIn(c.text), c.links) << c.what;
}

// A page made of near-links: each candidate is given up within a bounded
// look ahead, so the search stays linear.
TEST(ShareLinkFinder, GivesUpNearLinksQuickly) {
  std::string text;
  while (text.size() < (4 << 20)) text += "http://" + std::string(200, 'h') + "/s";
  // No candidate ever reaches "/s/", so the result must be empty and the test must finish.
  EXPECT_TRUE(findShareLinks(text).empty());
}

}  // namespace
}  // namespace drovane
