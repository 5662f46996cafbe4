#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace drovane {
namespace {

// The block search reads thirty-two starts at once and leaves the last few bytes
// to the plain search; place needles of many lengths at every offset around
// those seams, behind near-misses that share the needle's first and last byte.
TEST(FindBytes, AgreesWithStringFindAroundBlockSeams) {
  for (std::size_t length : {1, 2, 3, 15, 16, 17, 20, 33}) {
    std::string needle(length, 'm');
    needle.front() = 'y';
    needle.back() = '"';
    std::string nearMiss = needle;
    if (length > 2) nearMiss[length / 2] = 'x';
    for (std::size_t offset = 0; offset < 70; ++offset) {
      std::string haystack(offset, '.');
      for (std::size_t i = 0; i + length <= offset; i += length + 1) haystack.replace(i, length, nearMiss);
      haystack += needle + std::string(offset % 19, '.');
      for (std::size_t from : {std::size_t{0}, offset / 2, offset, offset + 1, haystack.size()}) {
        ASSERT_EQ(findBytes(haystack, needle, from), std::string_view(haystack).find(needle, from))
            << "length " << length << " offset " << offset << " from " << from;
      }
    }
  }
}

TEST(FindBytes, AgreesWithStringFindOnRandomText) {
  std::mt19937 random(20261212);
  auto randomText = [&](std::size_t maxLength) {
    std::string text(random() % (maxLength + 1), '\0');
    for (char& c : text) c = "ab\0\xB0"[random() % 4];
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string haystack = randomText(80);
    const std::string needle = randomText(6);
    const std::size_t from = random() % (haystack.size() + 2);
    ASSERT_EQ(findBytes(haystack, needle, from), std::string_view(haystack).find(needle, from))
        << ::testing::PrintToString(haystack) << " / " << ::testing::PrintToString(needle) << " from " << from;
  }
}

TEST(FindBytes, StaysLinearWhenEveryStartIsACandidate) {
  // Every start has the needle's first and last byte and fails only near its
  // end; comparing in full at each would take some 10^11 byte comparisons,
  // far more than the time limit CTest gives the tests named StaysLinear
  // (text/CMakeLists.txt) allows.
  const std::string needle = std::string(64 << 10, 'a') + "ba";
  const std::string page(4 << 20, 'a');
  EXPECT_EQ(findBytes(page, needle, 0), std::string_view::npos);
  EXPECT_EQ(findBytes(page + needle, needle, 0), page.size());
}

}  // namespace
}  // namespace drovane
