#include "convert/page_markers.h"

#include <gtest/gtest.h>

#include <climits>

#include "testsupport/hex.h"

namespace drovane {
namespace {

using testing::hex;

struct RunCase {
  const char* page;
  int start;
  CharClass charClass;
  int expected;
};

TEST(ScanRun, CountsTheBytesOfTheClassFromTheStart) {
  const RunCase cases[] = {
      {"31 32 33 61", 1, CharClass::Digit, 3},
      {"31 32 33 61", 1, CharClass::LetterOrDigit, 4},
      {"61 5A 30 2D 62", 1, CharClass::LetterOrDigit, 3},  // hyphen ends it
      {"61 5F 62", 1, CharClass::LetterOrDigit, 1},        // underscore ends it
      {"2F 3A 40 5B 60 7B", 1, CharClass::LetterOrDigit, 0},  // neighbours of the ranges
      {"31 32", 2, CharClass::Digit, 1},
      {"31 32", 3, CharClass::Digit, 0},  // past the end
      {"31 32", 0, CharClass::Digit, 0},
      {"31 32", INT_MAX, CharClass::Digit, 0},
      {"31 B3 B1", 1, CharClass::Digit, 1},  // a lead byte ends a run
      {"", 1, CharClass::LetterOrDigit, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanRun(hex(c.page), c.start, c.charClass), c.expected) << c.page << " @" << c.start;
  }
}

// The page is looked through in slices of a few hundred KiB; put the markers
// and a zero byte across and around the seams between them.
TEST(ReadValuesAfterMarkers, ReadsTheTextBeforeTheFirstZeroByteAcrossSlices) {
  constexpr std::size_t kSeam = std::size_t{256} << 10;
  struct PageCase {
    const char* name;
    std::size_t idAt;
    std::size_t keyAt;
    std::size_t zeroAt;  // npos for none
    const char* id;
    const char* key;
  };
  const std::size_t none = std::string::npos;
  const PageCase cases[] = {
      {"both in the first slice", 100, 200, none, "11", "22"},
      {"one across a seam", 100, kSeam - 5, none, "11", "22"},
      {"value across a seam", kSeam - 22, 3 * kSeam, none, "11", "22"},
      {"zero byte slices before a marker", 100, 3 * kSeam, 2 * kSeam + 7, "11", ""},
      {"zero byte inside a value", 100, kSeam + 50, kSeam + 71, "11", "2"},
      {"zero byte inside a marker", 100, kSeam - 3, kSeam, "11", ""},
      {"zero byte right after a marker", 100, kSeam - 20, kSeam, "11", ""},
      {"zero byte at the very start", 100, 200, 0, "", ""},
  };
  for (const auto& c : cases) {
    std::string page(4 * kSeam, 'x');
    page.replace(c.idAt, ShareIdMarker.size() + 3, std::string(ShareIdMarker) + "11;");
    page.replace(c.keyAt, UserKeyMarker.size() + 3, std::string(UserKeyMarker) + "22;");
    if (c.zeroAt != none) page[c.zeroAt] = '\0';
    const std::vector<MarkerValue> values =
        readValuesAfterMarkers(page, {{ShareIdMarker, CharClass::Digit}, {UserKeyMarker, CharClass::Digit}});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].value, c.id) << c.name;
    EXPECT_EQ(values[1].value, c.key) << c.name;
    EXPECT_EQ(values[1].found, c.zeroAt == none || c.zeroAt >= c.keyAt + UserKeyMarker.size()) << c.name;
  }
}

}  // namespace
}  // namespace drovane
