/*
 * Registers window classes and makes child controls for the program's windows. The icon named by
 * IconName is loaded at the large and the small size that the system metrics give, for the class
 * and again by setProgramIcons for a window itself. Control captions arrive as GBK and are
 * converted before creation.
 */
#include "ui/win32/window_class.h"

#include <string>

#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

constexpr wchar_t IconName[] = L"DEFAULT_ICON";

HICON loadIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, IconName, IMAGE_ICON, GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

}  // namespace

bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = loadIcon(instance, SM_CXICON, SM_CYICON);
  windowClass.hIconSm = loadIcon(instance, SM_CXSMICON, SM_CYSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  // A class already registered by an earlier call also counts as success, so registering the same
  // name twice returns true.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void setProgramIcons(HWND window, HINSTANCE instance) {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loadIcon(instance, SM_CXICON, SM_CYICON)));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(loadIcon(instance, SM_CXSMICON, SM_CYSMICON)));
}

HWND createControl(HWND parent, HINSTANCE instance, const wchar_t* className, std::string_view text, DWORD style,
                   DWORD extendedStyle, int id) {
  const std::wstring caption = wideFromGbk(text);
  // For a child window the HMENU argument carries the control's identifier, widened through
  // INT_PTR so GetDlgItem finds it by id.
  return CreateWindowExW(extendedStyle, className, caption.c_str(), style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

}  // namespace drovane
