#include "ui/win32/tip_window.h"

#include <commctrl.h>

namespace drovane {
namespace {

// A long text wraps rather than runs off the screen.
constexpr int TipWidth = 480;

}  // namespace

OwnedWindow createTipWindow(HINSTANCE instance, HWND owner) {
  OwnedWindow tip(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
                                  nullptr));
  if (tip) SendMessageW(tip.get(), TTM_SETMAXTIPWIDTH, 0, TipWidth);
  return tip;
}

}  // namespace drovane
