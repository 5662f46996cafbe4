// The main window's keyboard rules, applied to each key message before it is
// dispatched: Tab and Shift+Tab move the focus among the tab-stop controls
// and wrap around, Esc closes the window as its close button does. Enter and
// F1 and every other key pass on to the focused control unchanged.
#pragma once

#include <windows.h>

namespace drovane {

// True when message was one of these keys for window or one of its
// controls and has been handled; it must then not be dispatched.
bool handleWindowKey(HWND window, const MSG& message);

}  // namespace drovane
