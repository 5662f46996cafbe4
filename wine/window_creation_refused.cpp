// Linked only into drovane_without_window.exe, the test build of drovane.exe
// in which no window can be made: its every CreateWindowExW call fails as
// when the system has no room for another window. The program calls USER32
// through the import library's pointer __imp_CreateWindowExW; this file
// defines that pointer first, so the linker takes it and leaves the import
// library's unused. The program's own code is the same as drovane.exe's.
#include <windows.h>

namespace {

HWND WINAPI refuseWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

}  // namespace

extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the import library uses.
decltype(&CreateWindowExW) __imp_CreateWindowExW = &refuseWindow;
}
