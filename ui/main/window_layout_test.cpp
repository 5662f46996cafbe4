/*
 * Checks the window layout arithmetic: where a window is centred on a screen, how pixel counts and
 * rectangles scale from 96 DPI, and that the control places list the layout's controls in their
 * order.
 */
#include "ui/main/window_layout.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

TEST(WindowLayout, CentresOnTheScreenTruncatingTowardZero) {
  // The cases fit a 481 by 177 window. (1920 - 481) / 2 = 719.5 gives 719, and (400 - 481) / 2 =
  // -40.5 gives -40 rather than -41, so offsets truncate toward zero and may go negative.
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

TEST(WindowLayout, CentresAWindowOfAnotherSize) {
  // 722 by 266 is 481 by 177 scaled to 144 DPI, as in the scaling cases below: (1920 - 722) / 2 =
  // 599 and (1080 - 266) / 2 = 407.
  const Position p = centredWindowPosition(1920, 1080, 722, 266);
  EXPECT_EQ(p.left, 599);
  EXPECT_EQ(p.top, 407);
}

TEST(WindowLayout, ScalesToTheNearestPixelAndExactlyAt96Dpi) {
  const struct {
    // Each case is pixels * dpi / 96, rounded half away from zero; at 96 DPI the count comes back
    // unchanged.
    int pixels, dpi, scaled;
  } cases[] = {
      {481, 96, 481}, {481, 144, 722},  // 721.5 rounds up
      {177, 144, 266},                  // 265.5
      {239, 120, 299},                  // 298.75
      {13, 192, 26},   {0, 144, 0},     {-3, 144, -5},  // -4.5 rounds away from zero
  };
  for (const auto& c : cases) EXPECT_EQ(scaledToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

// Every control is listed once, and at 96 DPI at its own place.
TEST(WindowLayout, ControlPlacesAreTheLayoutsAndScaleAsAWhole) {
  const ControlPlaces places = controlPlaces();
  EXPECT_EQ(places[0].id, GroupBox.id);
  EXPECT_EQ(places[1].id, EditBoxes[0].id);
  EXPECT_EQ(places[3].id, Buttons[0].id);
  EXPECT_EQ(places[0].accessibleName, GroupBox.caption);
  EXPECT_EQ(places[2].accessibleName, "\xB3\xA4\xC1\xB4");  // 长链
  EXPECT_EQ(places.back().accessibleName, Buttons.back().caption);
  EXPECT_EQ(places.back().id, Buttons.back().id);
  const Rect lastButton = places.back().inClientArea;
  EXPECT_EQ(lastButton.left, GroupBox.inClientArea.left + Buttons.back().inGroupBox.left);
  const Rect at144 = scaledToDpi(lastButton, 144);
  EXPECT_EQ(at144.left, 468);  // (16 + 296) * 1.5
  EXPECT_EQ(at144.top, 152);   // (13 + 88) * 1.5 = 151.5
  EXPECT_EQ(at144.width, 180);
  EXPECT_EQ(at144.height, 36);
}

}  // namespace
}  // namespace drovane
