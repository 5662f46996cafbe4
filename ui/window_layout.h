// The main window's fixed layout and texts, shared by every frontend: the
// outer size, where it opens, and each control with its identifier, text and
// place. Texts are GBK bytes; positions and sizes are in pixels.
#pragma once

#include <array>
#include <string_view>

#include "ui/button_commands.h"
#include "ui/window_services.h"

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
// smaller than the window.
Position centredWindowPosition(int screenWidth, int screenHeight);

struct GroupBoxLayout {
  int id;
  std::string_view caption;
  Rect inClientArea;
};

struct EditBoxLayout {
  int id;
  EditBox box;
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

}  // namespace drovane
