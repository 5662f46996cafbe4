#include "ui/win32/text_tip.h"

#include <commctrl.h>

#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// A long text wraps rather than runs off the screen.
constexpr int TipWidth = 480;

TOOLINFOW toolOf(HWND owner, HWND label, std::wstring& text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = text.data();
  return tool;
}

}  // namespace

TextTip::~TextTip() {
  if (tip_ != nullptr) DestroyWindow(tip_);
}

bool TextTip::attach(HINSTANCE instance, HWND owner, HWND label) {
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
  if (tip_ == nullptr) return false;
  owner_ = owner;
  label_ = label;
  TOOLINFOW added = toolOf(owner_, label_, text_);
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, TipWidth);
  return true;
}

void TextTip::setText(std::string_view gbk) {
  if (tip_ == nullptr) return;
  text_ = wideFromGbk(gbk);
  TOOLINFOW updated = toolOf(owner_, label_, text_);
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&updated));
}

}  // namespace drovane
