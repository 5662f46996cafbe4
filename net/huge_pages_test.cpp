#include "net/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace drovane {
namespace {

// The buffer may grow to fill huge pages, but never shrink below the body,
// never by a whole huge page or more, and never wrap around.
TEST(HugePages, SizeFillingHugePagesOnlyRoundsLargeBuffersUpByLessThanAHugePage) {
  constexpr std::size_t HugePage = std::size_t{2} << 20;
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, HugePageWorthwhile - 1}) {
    EXPECT_EQ(sizeFillingHugePages(bytes), bytes);
  }
  for (const std::size_t bytes : {HugePageWorthwhile, (std::size_t{16} << 20) - 64, (std::size_t{16} << 20) + 300,
                                  std::size_t{64} << 20, SIZE_MAX - HugePage, SIZE_MAX}) {
    const std::size_t size = sizeFillingHugePages(bytes);
    EXPECT_GE(size, bytes) << bytes;
    EXPECT_LT(size - bytes, HugePage) << bytes;
  }
}

}  // namespace
}  // namespace drovane
