/*
 * Applies keyboard rules to key messages before they are dispatched, matching only key-downs aimed
 * at the window or one of its children and pressed without Ctrl or Alt. Tab moves the focus
 * through the dialog tab order, Esc posts WM_CLOSE, and the batch window adds Enter. A true result
 * tells the caller to drop the message.
 */
#include "ui/win32/window_keys.h"

namespace drovane {
namespace {

// The high bit of GetKeyState is set while the key is down.
bool isDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool belongsTo(HWND window, HWND target) { return target == window || IsChild(window, target); }

// The next (or previous) visible, enabled tab-stop control after the focused
// one, wrapping from the last to the first.
void moveFocus(HWND window, bool backwards) {
  const HWND focused = GetFocus();
  // A null start, when the focus is outside the window or on the window itself, makes the search
  // begin from the ends of the tab order.
  const HWND from = belongsTo(window, focused) && focused != window ? focused : nullptr;
  const HWND next = GetNextDlgTabItem(window, from, backwards ? TRUE : FALSE);
  if (next != nullptr) SetFocus(next);
}

bool isPlainKeyDown(HWND window, const MSG& message) {
  return message.message == WM_KEYDOWN && belongsTo(window, message.hwnd) && !isDown(VK_CONTROL) && !isDown(VK_MENU);
}

bool isButton(HWND control) {
  wchar_t name[16] = {};
  // A class name longer than 15 characters is cut short, but "Button" and "Edit" both fit.
  GetClassNameW(control, name, 16);
  return lstrcmpiW(name, L"Button") == 0;
}

bool isMultiLineBox(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongPtrW(control, GWL_STYLE) & ES_MULTILINE) != 0;
}

// Enter in target, the control with the focus: the button itself, the line
// break, or the default button.
bool pressEnter(HWND target, HWND defaultButton) {
  // False lets Enter be dispatched, so the box breaks the line.
  if (isMultiLineBox(target)) return false;
  const HWND pressed = isButton(target) ? target : defaultButton;
  if (IsWindowEnabled(pressed)) PostMessageW(pressed, BM_CLICK, 0, 0);
  // True even when the button is disabled, so Enter is swallowed rather than passed on.
  return true;
}

}  // namespace

bool handleWindowKey(HWND window, const MSG& message) {
  if (!isPlainKeyDown(window, message)) return false;
  switch (message.wParam) {
    case VK_TAB:
      moveFocus(window, isDown(VK_SHIFT));
      return true;
    case VK_ESCAPE:
      // Shift+Esc is not handled and goes on to the focused control.
      if (isDown(VK_SHIFT)) return false;
      PostMessageW(window, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

bool isControlKey(HWND window, const MSG& message, WPARAM key, bool withShift) {
  return message.message == WM_KEYDOWN && message.wParam == key && belongsTo(window, message.hwnd) &&
         isDown(VK_CONTROL) && !isDown(VK_MENU) && isDown(VK_SHIFT) == withShift;
}

bool opensBatchWindow(HWND window, const MSG& message) { return isControlKey(window, message, 'B', false); }

bool handleBatchWindowKey(HWND window, HWND defaultButton, const MSG& message) {
  // Shift+Enter falls through to handleWindowKey, which does not handle Enter, so it is
  // dispatched.
  if (isPlainKeyDown(window, message) && message.wParam == VK_RETURN && !isDown(VK_SHIFT)) {
    return pressEnter(message.hwnd, defaultButton);
  }
  return handleWindowKey(window, message);
}

}  // namespace drovane
