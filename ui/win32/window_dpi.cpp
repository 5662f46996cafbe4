#include "ui/win32/window_dpi.h"

#include "ui/win32/owned_handle.h"

namespace drovane {
namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetDpiForSystemCall = UINT(WINAPI*)();
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// A USER32 function by name; nullptr on a Windows without it.
template <typename Call>
Call user32Call(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // Through void*, as GetProcAddress's own type is no function's real one.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int systemDpi() {
  static const auto getDpiForSystem = user32Call<GetDpiForSystemCall>("GetDpiForSystem");
  if (getDpiForSystem != nullptr) return static_cast<int>(getDpiForSystem());
  const ScreenDeviceContext screen(GetDC(nullptr));
  return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int dpiOfWindow(HWND window) {
  static const auto getDpiForWindow = user32Call<GetDpiForWindowCall>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : systemDpi();
}

SIZE outerSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle, int dpi) {
  static const auto adjustForDpi = user32Call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, clientWidth, clientHeight};
  if (adjustForDpi != nullptr) {
    adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The stock font is made for the system's DPI; its height is scaled from
// there.
HFONT guiFontForDpi(int dpi) {
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == 0) return nullptr;
  font.lfHeight = MulDiv(font.lfHeight, dpi, systemDpi());
  font.lfWidth = MulDiv(font.lfWidth, dpi, systemDpi());
  return CreateFontIndirectW(&font);
}

}  // namespace drovane
