/*
 * Adds the label as a tool of a tooltip window made for its owner, and later replaces that tool's
 * text. toolOf builds the same tool description each time, keyed by the label's handle, so the
 * update finds the tool attach added; setText does nothing until attach succeeds.
 */
#include "ui/win32/text_tip.h"

#include <commctrl.h>

#include "ui/win32/tip_window.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

TOOLINFOW toolOf(HWND owner, HWND label, std::wstring& text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the label's handle, and TTF_SUBCLASS lets the tooltip watch the label's
  // mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = text.data();
  return tool;
}

}  // namespace

bool TextTip::attach(HINSTANCE instance, HWND owner, HWND label) {
  tip_ = createTipWindow(instance, owner);
  if (!tip_) return false;
  owner_ = owner;
  label_ = label;
  TOOLINFOW added = toolOf(owner_, label_, text_);
  SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
  return true;
}

void TextTip::setText(std::string_view gbk) {
  if (!tip_) return;
  text_ = wideFromGbk(gbk);
  TOOLINFOW updated = toolOf(owner_, label_, text_);
  SendMessageW(tip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&updated));
}

}  // namespace drovane
