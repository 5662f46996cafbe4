/*
 * Checks centredWindowPosition on screens larger than, equal to and smaller than the window,
 * including a zero-sized screen.
 */
#include "ui/window_layout.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

// For example, (1920-481)/2 truncates to 719 and (1080-177)/2 to 451.
TEST(WindowLayout, CentresOnTheScreenTruncatingTowardZero) {
  const struct {
    int width, height, left, top;
  } cases[] = {
      {1920, 1080, 719, 451},
      {1366, 768, 442, 295},
      {481, 177, 0, 0},
      {480, 176, 0, 0},  // -1 / 2 is 0, not -1
      {400, 100, -40, -38},
      {0, 0, -240, -88},
  };
  for (const auto& c : cases) {
    const Position p = centredWindowPosition(c.width, c.height);
    EXPECT_EQ(p.left, c.left) << c.width << "x" << c.height;
    EXPECT_EQ(p.top, c.top) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace drovane
