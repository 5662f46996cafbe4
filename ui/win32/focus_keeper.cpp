/*
 * On deactivation, records which of the window's children has the focus. On activation, gives the
 * focus back to that child if it is still enabled and visible, or else to the first tab stop.
 */
#include "ui/win32/focus_keeper.h"

namespace drovane {

void FocusKeeper::onActivate(HWND window, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(window, focused)) lastFocus_ = focused;
    return;
  }
  const bool usable = lastFocus_ != nullptr && IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_);
  SetFocus(usable ? lastFocus_ : GetNextDlgTabItem(window, nullptr, FALSE));
}

}  // namespace drovane
