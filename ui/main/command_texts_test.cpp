// The commands' texts, byte for byte: each GBK constant against the Chinese
// written out in UTF-8 here, and the help text line by line.
#include "ui/main/command_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "text/gbk_encoding.h"

namespace drovane {
namespace {

// Uses the refusing conversion with value(), so a character that GBK lacks fails the test instead
// of quietly becoming a question mark.
std::string gbk(const char8_t* utf8) { return gbkFromUtf8(reinterpret_cast<const char*>(utf8), Unencodable::Refuse).value(); }

// Splits on CR LF, and each line must end with one. For example, "a\r\n\r\nb\r\n" gives {"a", "",
// "b"}. Bytes after the last CR LF are reported as a failure and are not returned as a line.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// Takes makeShortLink("") as the fixed prefix, so the share code is whatever follows it. The link
// must be exactly eight bytes longer than the prefix, and each of those bytes must pass isalnum.
bool isShortLinkWithEightCharacterCode(const std::string& link) {
  const std::string prefix = makeShortLink("");
  if (link.size() != prefix.size() + 8 || link.compare(0, prefix.size(), prefix) != 0) return false;
  for (char c : link.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

TEST(CommandTexts, AreTheGbkBytesOfTheirChinese) {
  const struct {
    std::string_view constant;
    const char8_t* chinese;
  } cases[] = {
      {AskForShortLinkText, u8"请输入Teskora网盘公开分享【短】链接"},
      {AskForLongLinkText, u8"请输入Teskora网盘公开分享【长】链接"},
      {ConversionFailedText, u8"错误"},
      {ShortLinkCopiedText, u8"复制Teskora网盘短链地址成功"},
      {LongLinkCopiedText, u8"复制Teskora网盘长链地址成功"},
      {ShortLinkCopyFailedText, u8"复制Teskora网盘短链地址失败"},
      {LongLinkCopyFailedText, u8"复制Teskora网盘长链地址失败"},
      {MessageBoxCaption, u8"信息："},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.constant, gbk(c.chinese));
  }
  // The first four bytes are the two double-byte GBK characters, so the bytes from position four
  // on are the colon alone.
  EXPECT_EQ(MessageBoxCaption.substr(4), "\xA3\xBA") << "the colon is the full-width one";
}

TEST(CommandTexts, HelpTextHasItsTwelveLines) {
  const std::vector<std::string> lines = crlfLines(HelpText);
  ASSERT_EQ(lines.size(), 12u) << HelpText;
  EXPECT_EQ(lines[0], DROVANE_TOOLCHAIN_NAME + gbk(u8"编译，请添加信任"));
  EXPECT_EQ(lines[2], gbk(u8"将Teskora网盘的短链地址和长链地址相互转换"));
  EXPECT_EQ(lines[4], gbk(u8"短链接：") + SampleShortLink);
  EXPECT_EQ(lines[6], gbk(u8"长链接："));
  EXPECT_EQ(lines[7], makeLongLink("12345678", "3456789012"));
  EXPECT_EQ(lines[9], gbk(u8"优势：长链接在Teskora贴吧发贴不被系统删帖 （转换短链必须公开链接）"));
  EXPECT_EQ(lines[11], gbk(u8"更新地址：") + "ulmaro.example.com");
  // Indices here are 0-based, while the failure message reports 1-based line numbers.
  for (const std::size_t empty : {1u, 3u, 5u, 8u, 10u}) {
    EXPECT_EQ(lines[empty], "") << "line " << empty + 1;
  }
  // Checks for the single ASCII space inside the GBK text, placed just before the full-width
  // parenthesis.
  EXPECT_NE(lines[9].find(" \xA3\xA8"), std::string::npos) << "one ASCII space before the full-width parenthesis";
  EXPECT_TRUE(isShortLinkWithEightCharacterCode(SampleShortLink)) << SampleShortLink;
}

}  // namespace
}  // namespace drovane
