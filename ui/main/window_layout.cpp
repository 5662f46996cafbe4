/*
 * Holds the main window's control table and the arithmetic that places it. Edit boxes and buttons
 * are given in group-box coordinates and moved into the client area by adding the group box's own
 * offset. scaledToDpi converts layout pixels to another DPI with rounding. controlPlaces flattens
 * the group box, the edit boxes and the buttons into one array, in that order.
 */
#include "ui/main/window_layout.h"

namespace drovane {

const std::string_view InitialWindowCaption = "Drovane v1.0   ---By Ulmaro";
// 错误
const std::string_view StartupFailureCaption = "\xB4\xED\xCE\xF3";
// 无法加载主窗口
const std::string_view StartupFailureText = "\xCE\xDE\xB7\xA8\xBC\xD3\xD4\xD8\xD6\xF7\xB4\xB0\xBF\xDA";

// 网盘短链变长链
const GroupBoxLayout GroupBox{0x16010030, "\xCD\xF8\xC5\xCC\xB6\xCC\xC1\xB4\xB1\xE4\xB3\xA4\xC1\xB4", {16, 13, 440, 120}};

const std::array<EditBoxLayout, 2> EditBoxes{{
    // 编辑框3, "短链"
    {0x16010031, EditBox::ShortLink, "\xB6\xCC\xC1\xB4", {16, 24, 239, 24}},
    // 编辑框4, "长链"
    {0x16010032, EditBox::LongLink, "\xB3\xA4\xC1\xB4", {16, 55, 392, 24}},
}};

const std::array<ButtonLayout, 5> Buttons{{
    // 按钮_短变长 "短链转长链"
    {0x16010033, "\xB6\xCC\xC1\xB4\xD7\xAA\xB3\xA4\xC1\xB4", ButtonCommand::ShortToLong, {260, 24, 72, 24}},
    // 按钮_复制长链 "复制长链"
    {0x16010034, "\xB8\xB4\xD6\xC6\xB3\xA4\xC1\xB4", ButtonCommand::CopyLongLink, {160, 87, 120, 24}},
    // 按钮_长变短 "长链转短链"
    {0x1601003C, "\xB3\xA4\xC1\xB4\xD7\xAA\xB6\xCC\xC1\xB4", ButtonCommand::LongToShort, {16, 87, 120, 24}},
    // 按钮_复制短链 "复制短链"
    {0x16010045, "\xB8\xB4\xD6\xC6\xB6\xCC\xC1\xB4", ButtonCommand::CopyShortLink, {332, 24, 72, 24}},
    // 按钮_说明 "说明", one pixel lower than its row
    {0x1601006A, "\xCB\xB5\xC3\xF7", ButtonCommand::ShowHelp, {296, 88, 120, 24}},
}};

// Integer division truncates. For a 1920×1080 screen: (1920 − 481) / 2 = 719 and (1080 − 177) / 2
// = 451.
Position centredWindowPosition(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
  return {(screenWidth - outerWidth) / 2, (screenHeight - outerHeight) / 2};
}

// The product is widened to long long so that large pixel or DPI values cannot overflow int. Half
// of LayoutDpi, with the product's sign, is added before the truncating division, which rounds
// halves away from zero. Example: 13 px at 144 DPI gives 1872 + 48 = 1920, and 1920 / 96 = 20
// where the exact value is 19.5. For −13 px: −1872 − 48 = −1920, giving −20.
int scaledToDpi(int pixels, int dpi) {
  const long long scaled = static_cast<long long>(pixels) * dpi;
  const long long half = scaled < 0 ? -LayoutDpi / 2 : LayoutDpi / 2;
  return static_cast<int>((scaled + half) / LayoutDpi);
}

Rect scaledToDpi(const Rect& r, int dpi) {
  return {scaledToDpi(r.left, dpi), scaledToDpi(r.top, dpi), scaledToDpi(r.width, dpi), scaledToDpi(r.height, dpi)};
}

// Only left and top shift; width and height are unchanged. For example, the short-to-long button
// at {260, 24} in the group box lands at {276, 37} in the client area.
Rect inClientArea(const Rect& r) {
  return {GroupBox.inClientArea.left + r.left, GroupBox.inClientArea.top + r.top, r.width, r.height};
}

// Slot 0 is the group box, so next starts at 1. Edit boxes are named by accessibleName and buttons
// by their caption. Two edit boxes and five buttons fill slots 1 to 7, leaving no slot at its zero
// value.
ControlPlaces controlPlaces() {
  ControlPlaces places{};
  places[0] = {GroupBox.id, GroupBox.caption, GroupBox.inClientArea};
  std::size_t next = 1;
  for (const EditBoxLayout& box : EditBoxes) places[next++] = {box.id, box.accessibleName, inClientArea(box.inGroupBox)};
  for (const ButtonLayout& button : Buttons) {
    places[next++] = {button.id, button.caption, inClientArea(button.inGroupBox)};
  }
  return places;
}

}  // namespace drovane
