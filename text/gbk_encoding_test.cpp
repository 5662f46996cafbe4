/*
 * Checks both conversion directions against fixed byte cases. UTF-8 goes to GBK under each
 * Unencodable policy, and GBK goes to UTF-8 with undefined bytes becoming "?". Every place of the
 * hanzi area is also converted to UTF-8 and back, and must come back unchanged.
 */
#include "text/gbk_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testsupport/hex.h"

namespace drovane {
namespace {

using testing::hex;

TEST(GbkEncoding, IsAvailableOnThisSystem) { EXPECT_TRUE(gbkEncodingAvailable()); }

// What GBK cannot hold, and what is not valid UTF-8, is refused, or becomes
// one "?" per character; everything else converts exactly, either way.
TEST(GbkEncoding, FromUtf8) {
  // An empty optional, the expected result wherever Refuse turns the whole text down.
  const std::optional<std::string> Refused;
  const struct {
    const char* name;
    std::string utf8;
    std::string questioned;
    std::optional<std::string> refused;
  } cases[] = {
      {"empty", "", "", ""},
      {"ASCII", "http://a/s/x y", "http://a/s/x y", "http://a/s/x y"},
      {"Chinese", "\xE9\x94\x99\xE8\xAF\xAF", hex("B4 ED CE F3"), hex("B4 ED CE F3")},
      {"full-width space", "\xE3\x80\x80", hex("A1 A1"), hex("A1 A1")},
      {"euro sign, code page 936's byte 80", "\xE2\x82\xAC", hex("80"), hex("80")},
      {"Thai letter", "a\xE0\xB8\x81z", "a?z", Refused},
      {"A with grave, never its look-alike A", "a\xC3\x80z", "a?z", Refused},
      {"emoji outside the basic plane", "a\xF0\x9F\x98\x80z", "a?z", Refused},
      {"two unmappable in a row", "\xE0\xB8\x81\xE0\xB8\x81", "??", Refused},
      {"invalid byte", "a\xFFz", "a?z", Refused},
      {"sequence cut by an ASCII byte", "a\xE9\x94z", "a?z", Refused},
      {"sequence cut by the end", "a\xE9\x94", "a?", Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both policies run on each case: where everything converts, the two give the same bytes.
    // Anything unconvertible gives one "?" per character under Question but nothing at all under
    // Refuse.
    EXPECT_EQ(gbkFromUtf8(c.utf8, Unencodable::Question), c.questioned);
    EXPECT_EQ(gbkFromUtf8(c.utf8, Unencodable::Refuse), c.refused);
  }
}

TEST(GbkEncoding, ToUtf8) {
  const struct {
    const char* name;
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {"empty", "", ""},
      {"ASCII", "abc", "abc"},
      {"Chinese", hex("B4 ED CE F3"), "\xE9\x94\x99\xE8\xAF\xAF"},
      {"byte 80", hex("80"), "\xE2\x82\xAC"},
      {"lead byte at the end", hex("61 B4"), "a?"},
      {"byte FF", hex("61 FF 7A"), "a?z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8FromGbk(c.gbk), c.utf8) << c.name;
  }
}

// Every character of the GB2312 hanzi area comes back as the same two bytes.
TEST(GbkEncoding, HanziRoundTripByteForByte) {
  std::string all;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      // With these five places skipped, the loops build 72 rows of 94 places less five: 6763
      // characters, 13526 bytes.
      if (lead == 0xD7 && trail >= 0xFA) continue;  // the five unassigned places of that row
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    }
  }
  const std::string utf8 = utf8FromGbk(all);
  // No "?" in the result means every pair was defined, so converting back with Refuse must give
  // the very same bytes.
  EXPECT_EQ(utf8.find('?'), std::string::npos);
  EXPECT_EQ(gbkFromUtf8(utf8, Unencodable::Refuse), all);
}

}  // namespace
}  // namespace drovane
