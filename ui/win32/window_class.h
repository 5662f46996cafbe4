// What the program's top-level windows share: a window class of their own
// with the program's icon, and that icon on the window itself.
#pragma once

#include <windows.h>

#include <string_view>

namespace drovane {

// Registers the class (or finds it registered already) with the program's
// icons and an arrow cursor; background may be nullptr for a window that
// paints its own. false when it can be neither.
bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH background);

// The program's icon, large and small, on window.
void setProgramIcons(HWND window, HINSTANCE instance);

// A child control of parent with its caption (GBK) and identifier, made
// at nowhere: the window puts it in place once all are made.
HWND createControl(HWND parent, HINSTANCE instance, const wchar_t* className, std::string_view text, DWORD style,
                   DWORD extendedStyle, int id);

}  // namespace drovane
