#include "formats/shown_text.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

TEST(ShownTextTest, PasswordOfALinkIsHiddenAndNothingElse) {
  const struct {
    std::string_view link;
    std::string_view shown;
  } cases[] = {
      {"http://me:s3cret@x.test/s/code", "http://me:***@x.test/s/code"},
      {"https://:only@x.test:8443/", "https://:***@x.test:8443/"},
      {"http://me:pa@ss:w@x.test/s/code", "http://me:***@x.test/s/code"},
      {"http://me:pw@x.test", "http://me:***@x.test"},
      {"http://me@x.test/s/code", "http://me@x.test/s/code"},
      {"http://x.test/s/code?next=a:b@c", "http://x.test/s/code?next=a:b@c"},
      {"http://x.test:80@/s/code", "http://x.test:***@/s/code"},
      {"me:pw@x.test/s/code", "me:pw@x.test/s/code"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutPassword(c.link), c.shown) << c.link;
}

TEST(ShownTextTest, WhatATerminalWouldActOnOrHideIsEscaped) {
  const struct {
    std::string_view text;
    std::string_view escaped;
  } cases[] = {
      {"plain \xE4\xB8\xAD text", "plain \xE4\xB8\xAD text"},
      {"bell\a tab\t del\x7F esc\x1B", R"(bell\x07 tab\x09 del\x7F esc\x1B)"},
      {"c1 \xC2\x85 next", R"(c1 \u{0085} next)"},
      {"mark\xEF\xBB\xBFin the middle", R"(mark\u{FEFF}in the middle)"},
      {"right\xE2\x80\xAEto left, zero\xE2\x80\x8Bwidth", R"(right\u{202E}to left, zero\u{200B}width)"},
      {"gbk \xB7\xD6", R"(gbk \xB7\xD6)"},
      {"overlong \xC0\xAF", R"(overlong \xC0\xAF)"},
      {"surrogate \xED\xA0\x80", R"(surrogate \xED\xA0\x80)"},
      {"cut short \xE4\xB8", R"(cut short \xE4\xB8)"},
      {"past U+10FFFF \xF4\x90\x80\x80", R"(past U+10FFFF \xF4\x90\x80\x80)"},
      {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedText(c.text), c.escaped) << c.text;
  EXPECT_EQ(escapedText(R"(a "b" \c)"), R"(a "b" \c)");
  EXPECT_EQ(escapedText(R"(a "b" \c)", true), R"(a \"b\" \\c)");
}

}  // namespace
}  // namespace drovane
