/*
 * Checks secondsText on whole, zero, sub-second and large lengths, including a fraction whose
 * leading zero must stay.
 */
#include "text/seconds_text.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

TEST(SecondsText, WritesMillisecondsWithoutTrailingZeros) {
  const struct {
    long long milliseconds;
    const char* text;
  } cases[] = {{30'000, "30"}, {0, "0"}, {1, "0.001"}, {250, "0.25"}, {2'500, "2.5"}, {86'400'010, "86400.01"}};
  for (const auto& c : cases) EXPECT_EQ(secondsText(std::chrono::milliseconds(c.milliseconds)), c.text);
}

}  // namespace
}  // namespace drovane
