// A window's focus across its deactivation: the control that had it when
// the window was last active gets it back; the first time, the first
// control in tab order.
#pragma once

#include <windows.h>

namespace drovane {

class FocusKeeper {
 public:
  // For WM_ACTIVATE of window, with its wParam.
  void onActivate(HWND window, WPARAM wParam);

 private:
  HWND lastFocus_ = nullptr;
};

}  // namespace drovane
