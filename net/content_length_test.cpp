/*
 * Checks announcedLength and firstChunkSize against one table of header texts. The table runs from
 * absent and empty texts through signs, trailing junk and the chunk limit to the 32-byte text
 * limit and saturation.
 */
#include "net/content_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace drovane {
namespace {

// A header of nullopt stands for no header at all, unlike an empty one. chunk and announced are
// the expected results.
struct LengthCase {
  std::optional<std::string> header;
  std::size_t chunk;
  std::optional<std::uint64_t> announced;
};

class ContentLengthRule : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLengthRule, ReadsTheHeaderLeniently) {
  // Views into the parameter's own string, which outlives the calls.
  const std::optional<std::string_view> header =
      GetParam().header ? std::optional<std::string_view>(*GetParam().header) : std::nullopt;
  EXPECT_EQ(firstChunkSize(header), GetParam().chunk);
  EXPECT_EQ(announcedLength(header), GetParam().announced);
}

// Traced cases: "102399" becomes 102399 plus one, 102400, and "102400" is capped to the same.
// Thirty-one nines saturate just short of overflow. Thirty nines after a minus read as negative
// and announce nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLengthRule,
    ::testing::Values(
        LengthCase{std::nullopt, 10'240, std::nullopt},
        LengthCase{"", 10'240, std::nullopt},
        LengthCase{"5", 6, 5},
        LengthCase{"1", 2, 1},
        LengthCase{"0", 10'240, std::nullopt},
        LengthCase{"-5", 10'240, std::nullopt},
        LengthCase{"+5", 6, 5},
        LengthCase{" \t 42", 43, 42},
        LengthCase{"12abc", 13, 12},
        LengthCase{"12 34", 13, 12},
        LengthCase{"abc", 10'240, std::nullopt},
        LengthCase{"- 5", 10'240, std::nullopt},
        LengthCase{"102399", 102'400, 102'399},
        LengthCase{"102400", 102'400, 102'400},
        LengthCase{"200000", 102'400, 200'000},
        // 31 bytes still count; 32 bytes count as no header at all.
        LengthCase{std::string(30, ' ') + "7", 8, 7},
        LengthCase{std::string(31, ' ') + "7", 10'240, std::nullopt},
        // Far beyond any integer: saturates instead of wrapping.
        LengthCase{std::string(31, '9'), 102'400, 922'337'203'685'477'571ULL},
        LengthCase{"-" + std::string(30, '9'), 10'240, std::nullopt}));

}  // namespace
}  // namespace drovane
