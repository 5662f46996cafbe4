#include "ui/win32/window_keys.h"

namespace drovane {
namespace {

bool isDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool belongsTo(HWND window, HWND target) { return target == window || IsChild(window, target); }

// The next (or previous) visible, enabled tab-stop control after the focused
// one, wrapping from the last to the first.
void moveFocus(HWND window, bool backwards) {
  const HWND focused = GetFocus();
  const HWND from = belongsTo(window, focused) && focused != window ? focused : nullptr;
  const HWND next = GetNextDlgTabItem(window, from, backwards ? TRUE : FALSE);
  if (next != nullptr) SetFocus(next);
}

}  // namespace

bool handleWindowKey(HWND window, const MSG& message) {
  if (message.message != WM_KEYDOWN || !belongsTo(window, message.hwnd)) return false;
  if (isDown(VK_CONTROL) || isDown(VK_MENU)) return false;
  switch (message.wParam) {
    case VK_TAB:
      moveFocus(window, isDown(VK_SHIFT));
      return true;
    case VK_ESCAPE:
      if (isDown(VK_SHIFT)) return false;
      PostMessageW(window, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace drovane
