// The main window's fixed layout and texts, shared by every frontend: the
// outer size, where it opens, and each control with its identifier, text and
// place. Texts are GBK bytes; positions and sizes are in pixels at 96 DPI,
// which a frontend that follows the screen's DPI scales (scaledToDpi).
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "ui/main/button_commands.h"
#include "ui/main/window_services.h"

namespace drovane {

inline constexpr int WindowOuterWidth = 481;   // frame and title bar included
inline constexpr int WindowOuterHeight = 177;
inline constexpr int MainWindowId = 0x52010001;

// Caption at start: "Drovane v1.0   ---By Ulmaro".
extern const std::string_view InitialWindowCaption;

// Caption and text of the box that reports a window that could not be made.
extern const std::string_view StartupFailureCaption;
extern const std::string_view StartupFailureText;

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Position {
  int left;
  int top;
};

// Top-left corner of the window's frame, centred on a screen of the given
// size; each half is truncated toward zero, and may be negative on a screen
// smaller than the window. The outer size is the layout's unless given.
Position centredWindowPosition(int screenWidth, int screenHeight, int outerWidth = WindowOuterWidth,
                               int outerHeight = WindowOuterHeight);

// The DPI the layout's pixels are given for.
inline constexpr int LayoutDpi = 96;

// A length of the layout at dpi, rounded to the nearest pixel (halves away
// from zero); exact at LayoutDpi.
int scaledToDpi(int pixels, int dpi);
// Each of r's four numbers scaled alone, so that a control keeps its size
// wherever it lies.
Rect scaledToDpi(const Rect& r, int dpi);

struct GroupBoxLayout {
  int id;
  std::string_view caption;
  Rect inClientArea;
};

struct EditBoxLayout {
  int id;
  EditBox box;
  // What a screen reader calls the box, which shows no label of its own.
  std::string_view accessibleName;
  Rect inGroupBox;
};

struct ButtonLayout {
  int id;
  std::string_view caption;
  ButtonCommand command;
  Rect inGroupBox;
};

// 分组框1, holding every other control; it takes no focus.
extern const GroupBoxLayout GroupBox;

// In tab order, which is also the order of creation: the two edit boxes come
// first, then the five buttons; Tab wraps from the last button to the first
// edit box.
extern const std::array<EditBoxLayout, 2> EditBoxes;
extern const std::array<ButtonLayout, 5> Buttons;

// Where r, given in the group box, lies in the window's client area.
Rect inClientArea(const Rect& r);

struct ControlPlace {
  int id;
  std::string_view accessibleName;  // what a screen reader calls it
  Rect inClientArea;
};

using ControlPlaces =
    std::array<ControlPlace, 1 + std::tuple_size_v<decltype(EditBoxes)> + std::tuple_size_v<decltype(Buttons)>>;

// Every control, the group box first, with its place in the client area and
// its name for screen readers: the caption, or an edit box's own name.
ControlPlaces controlPlaces();

}  // namespace drovane
