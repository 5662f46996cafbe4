#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testsupport/hex.h"
#include "testsupport/reference_find_text.h"
#include "text/text.h"

namespace drovane {
namespace {

using testing::hex;
using testing::referenceFindText;

// Up to maxLength bytes, dense in lead bytes and in bytes that follow them.
std::string randomText(std::mt19937& random, std::size_t maxLength) {
  const char alphabet[] = {'\x41', '\x61', '\xB0', '\xA1', '\x80', '\xFF', '\x20'};
  std::string text(random() % (maxLength + 1), '\0');
  for (char& c : text) c = alphabet[random() % sizeof alphabet];
  return text;
}

struct FindCase {
  const char* haystack;
  const char* needle;
  int expected;
};

TEST(FindText, FindsTheFirstMatchThatStartsACharacter) {
  const FindCase cases[] = {
      {"61 62 63", "", 1},
      {"", "", -1},
      {"", "61", -1},
      {"61 62", "61 62 63", -1},  // needle longer than haystack
      {"61 62 61 62", "61 62", 1},
      {"41", "61", -1},        // case is significant
      {"B0 41 41", "41", 3},   // the 41 at 2 is the second byte of B0 41
      {"61 B0 A1", "61 B0", 1},  // a match may end inside a character
      {"61 62 63", "63", 3},
      {"B0 B0 B0", "B0 B0", 1},
      {"61 B0 B0 B0", "B0 B0", 2},
      {"B0 B0 B0 41", "B0 41", 3},  // B0 B0 | B0 41
      {"61 B0 B0 41", "B0 41", -1},  // 61 | B0 B0 | 41
      {"FF 61 80 61 61", "61", 5},   // 80 and FF lead too
      {"B0", "B0", 1},
      {"61 B0", "B0 A1", -1},  // runs past the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findText(hex(c.haystack), hex(c.needle)), c.expected) << c.haystack << " / " << c.needle;
    EXPECT_EQ(referenceFindText(hex(c.haystack), hex(c.needle)), c.expected) << "reference: " << c.haystack;
  }
}

// The fast search skips ahead with a byte search and reasons about character
// boundaries; compare it with the plain walk on many pages dense in lead
// bytes, where that reasoning matters most.
TEST(FindText, AgreesWithThePlainCharacterWalk) {
  std::mt19937 random(20261211);
  for (int round = 0; round < 20000; ++round) {
    const std::string haystack = randomText(random, 24);
    const std::string needle = randomText(random, 3);
    ASSERT_EQ(findText(haystack, needle), referenceFindText(haystack, needle))
        << "haystack " << ::testing::PrintToString(haystack) << " needle " << ::testing::PrintToString(needle);
  }
}

TEST(FindText, StaysLinearOnALongRunOfLeadBytes) {
  // Every byte is a candidate for this needle, and only every other one starts
  // a character; a quadratic boundary check would not finish within the time
  // limit CTest gives the tests named StaysLinear (text/CMakeLists.txt).
  for (const std::string prefix : {"", "x"}) {
    const std::string page = prefix + std::string(8 << 20, '\xB0') + "\x41\x42";
    for (const std::string needle : {"\xB0\x41", "\x41\x42", "\xB0\xB0\x41"}) {
      EXPECT_EQ(findText(page, needle), referenceFindText(page, needle)) << prefix.size() << " " << needle.size();
    }
  }
}

// Every prefix of a text, as a page arrives: prefixes end inside characters
// and inside matches, and a candidate rejected in a shorter prefix must not
// be taken in a longer one, nor the other way round.
TEST(FindText, AnswersAsTheReferenceOnEveryPrefix) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = randomText(random, 60);
    const std::string needle = randomText(random, 4);
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view part = std::string_view(text).substr(0, length);
      ASSERT_EQ(findText(part, needle), referenceFindText(part, needle))
          << ::testing::PrintToString(text) << " / " << ::testing::PrintToString(needle) << " length " << length;
    }
  }
}

}  // namespace
}  // namespace drovane
