// The DPI a window is drawn at, and what follows from it: its frame and its
// font. Windows 10 gives each window the DPI of its monitor; Windows 7 and 8
// have one DPI for the whole system. The calls of Windows 10 are looked up
// when first needed, so that the program still starts where they are
// missing, and the system's DPI stands in for the window's there.
#pragma once

#include <windows.h>

namespace drovane {

// The window's DPI.
int dpiOfWindow(HWND window);

// The outer size of a window with these styles whose client area is
// clientWidth x clientHeight, with the frame Windows draws at dpi.
SIZE outerSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle, int dpi);

// The face and size of the default GUI font, made for dpi; the caller
// deletes it. nullptr when the font cannot be made.
HFONT guiFontForDpi(int dpi);

}  // namespace drovane
