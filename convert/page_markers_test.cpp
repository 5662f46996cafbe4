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

}  // namespace
}  // namespace drovane
