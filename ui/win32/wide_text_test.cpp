// The window's conversions at the Windows boundary, run under Wine in
// whatever locale: code page 936 always, and no character silently changed.
#include "ui/win32/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace drovane {
namespace {

TEST(WideText, GbkAndUtf16RoundTrip) {
  const struct {
    const char* name;
    std::string gbk;
    std::wstring wide;
  } cases[] = {
      {"empty", "", L""},
      {"ASCII link", "http://pan.example/s/Qm2Np4Rs", L"http://pan.example/s/Qm2Np4Rs"},
      {"Chinese", "\xCD\xF8\xC5\xCC\xB6\xCC\xC1\xB4", L"\u7F51\u76D8\u77ED\u94FE"},
      {"euro sign, one byte in code page 936", "\x80", L"\u20AC"},
      {"full-width space and CR LF", "\xA1\xA1\r\n", L"\u3000\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wideFromGbk(c.gbk), c.wide);
    EXPECT_EQ(gbkFromWide(c.wide), std::optional<std::string>(c.gbk));
  }
}

// Each of these would otherwise arrive as "?" or a look-alike letter.
TEST(WideText, RefusesWhatGbkCannotHold) {
  const struct {
    const char* name;
    std::wstring wide;
  } cases[] = {
      {"Thai letter", L"a\u0E01b"},
      {"emoji, a surrogate pair", L"x\U0001F600"},
      {"A with grave, which best fit would make A", L"\u00C0"},
      {"lone high surrogate", std::wstring(L"a") + wchar_t(0xD83D)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gbkFromWide(c.wide), std::nullopt);
  }
}

}  // namespace
}  // namespace drovane
