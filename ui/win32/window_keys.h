// The main window's keyboard rules, applied to each key message before it is
// dispatched: Tab and Shift+Tab move the focus among the tab-stop controls
// and wrap around, Esc closes the window as its close button does. Enter and
// F1 and every other key pass on to the focused control unchanged.
// The batch window's rules differ in Enter alone; its command keys are its
// own (see batch_window.h).
#pragma once

#include <windows.h>

namespace drovane {

// True when message was one of these keys for window or one of its
// controls and has been handled; it must then not be dispatched.
bool handleWindowKey(HWND window, const MSG& message);

// Whether message is Ctrl+key pressed in window or one of its controls,
// with Shift or without it as withShift says, and without Alt.
bool isControlKey(HWND window, const MSG& message, WPARAM key, bool withShift);

// Whether message is Ctrl+B pressed in window or one of its controls: the
// key that opens the batch window.
bool opensBatchWindow(HWND window, const MSG& message);

// The batch window's keyboard rules: Tab and Shift+Tab as above, out of
// its multi-line box too; Esc closes it; Enter presses the focused button,
// breaks the line in a multi-line box, and anywhere else presses
// defaultButton when that is enabled. True when message was handled.
bool handleBatchWindowKey(HWND window, HWND defaultButton, const MSG& message);

}  // namespace drovane
