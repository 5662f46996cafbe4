// The tooltip window that both of the batch window's tips show their text
// in: above everything, its text as it is, wrapped rather than run off the
// screen.
#pragma once

#include <windows.h>

#include "ui/win32/owned_handle.h"

namespace drovane {

// Empty when the window cannot be made.
OwnedWindow createTipWindow(HINSTANCE instance, HWND owner);

}  // namespace drovane
