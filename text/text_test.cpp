#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>

#include "testsupport/hex.h"

namespace drovane {
namespace {

using testing::hex;

TEST(IsEmptyText, OnlyTheTextWithoutBytesIsEmpty) {
  EXPECT_TRUE(isEmptyText(""));
  EXPECT_FALSE(isEmptyText(hex("20")));
  EXPECT_FALSE(isEmptyText(hex("A1 A1")));
  EXPECT_TRUE(isEmptyText(stripAllSpaces(hex("20 A1 A1 20"))));
}

struct StripCase {
  const char* input;
  const char* expected;
};

TEST(StripAllSpaces, RemovesAsciiAndFullWidthSpacesOnCharacterBoundaries) {
  const StripCase cases[] = {
      {"", ""},
      {"61 20 09 62 0D 0A", "61 09 62 0D 0A"},  // tab, CR and LF are no spaces
      {"A1 A1 61 A1 A1", "61"},
      {"B0 A1 A1 B0", "B0 A1 A1 B0"},  // the middle A1 A1 straddles two characters
      {"B0 20", "B0 20"},              // 20 as the second byte of a character
      {"61 B0", "61"},                 // incomplete character at the end
      {"20 20 A1 A1", ""},
      {"FF 20 80 A1 A1 A1", "FF 20 80 A1"},  // 80 and FF lead too; then A1 A1, then a lone A1
      {"D6 D0 20 CE C4", "D6 D0 CE C4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stripAllSpaces(hex(c.input)), hex(c.expected)) << c.input;
  }
}

TEST(BytesToText, StopsAtTheFirstZeroByte) {
  EXPECT_EQ(bytesToText(std::string_view()), "");
  EXPECT_EQ(bytesToText(std::string_view(hex("00 61"))), "");
  EXPECT_EQ(bytesToText(std::string_view(hex("61 00 62"))), "a");
  EXPECT_EQ(bytesToText(std::string_view(hex("B0 A1 0D 0A"))), hex("B0 A1 0D 0A"));
}

TEST(BytesToText, TakingOwnershipGivesTheSameText) {
  for (const char* input : {"", "00 61", "61 00 62", "B0 A1 0D 0A"}) {
    EXPECT_EQ(bytesToText(Bytes(hex(input))), bytesToText(std::string_view(hex(input)))) << input;
  }
}

// A page handed over whole becomes the text in the same memory, cut at its
// zero byte, instead of being copied.
TEST(BytesToText, TakingOwnershipKeepsALargePageWhereItIs) {
  Bytes page(1 << 20, 'a');
  page[page.size() - 10] = '\0';
  const char* const bytes = page.data();
  const Text text = bytesToText(std::move(page));
  EXPECT_EQ(text.data(), bytes);
  EXPECT_EQ(text.size(), (1u << 20) - 10);
}

struct MidCase {
  const char* text;
  int start;
  int length;
  const char* expected;
};

TEST(MidText, CutsBytesAndIgnoresOutOfRangeRequests) {
  const MidCase cases[] = {
      {"61 62 63", 0, 1, ""},
      {"61 62 63", 4, 1, ""},
      {"61 62 63", 2, 0, ""},
      {"61 62 63", -1, 3, ""},
      {"61 62 63", 3, 5, "63"},
      {"61 62 63", 1, 3, "61 62 63"},
      {"61 62 63", 2, -5, ""},
      {"B0 A1 61", 2, 1, "A1"},  // positions count bytes, not characters
      {"", 1, 1, ""},
      // Extreme arguments must neither overflow nor read outside the text.
      {"61 62 63", 2, INT_MAX, "62 63"},
      {"61 62 63", INT_MAX, INT_MAX, ""},
      {"61 62 63", INT_MIN, INT_MAX, ""},
      {"61 62 63", 1, INT_MIN, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(midText(hex(c.text), c.start, c.length), hex(c.expected))
        << c.text << " from " << c.start << " length " << c.length;
  }
}

TEST(CharCode, ReadsTheFirstByteAsSigned) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"30", 48}, {"7A 7A", 122}, {"B0 A1", -80}, {"FF", -1}, {"80", -128}, {"7F", 127},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(charCode(hex(text)), code) << text;
}

TEST(JoinTexts, ConcatenatesInOrder) {
  EXPECT_EQ(joinTexts({"", ""}), "");
  EXPECT_EQ(joinTexts({"a", "", "b", ""}), "ab");
  EXPECT_EQ(joinTexts({"http://", "h", "/s/", "x1"}), "http://h/s/x1");
}

}  // namespace
}  // namespace drovane
