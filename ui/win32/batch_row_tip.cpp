/*
 * Shows a tracking tooltip with a failed row's reason while the mouse is over that row of a list.
 * attach creates the tip window, registers a single tool for the list, and subclasses the list
 * with this object as the subclass data. The subclass procedure passes mouse moves to onMouseMove
 * and hides the tip on leave, wheel or scroll, since any of these can change the row under the
 * pointer. text_ is the tool's text buffer, so it must live as long as the tip.
 */
#include "ui/win32/batch_row_tip.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ui/win32/tip_window.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

constexpr UINT_PTR SubclassId = 1;
constexpr UINT_PTR ToolId = 1;
// Below and right of the mouse's point, clear of the pointer.
constexpr POINT TipOffset{16, 20};

TOOLINFOW toolOf(HWND list) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = list;
  tool.uId = ToolId;
  return tool;
}

}  // namespace

BatchRowTip::~BatchRowTip() {
  if (list_ != nullptr) RemoveWindowSubclass(list_, &BatchRowTip::listProcedure, SubclassId);
}

bool BatchRowTip::attach(HINSTANCE instance, HWND owner, HWND list) {
  tip_ = createTipWindow(instance, owner);
  // When no tip window can be made, nothing is registered and the list is not subclassed.
  if (!tip_) return false;
  TOOLINFOW tool = toolOf(list);
  tool.lpszText = text_.data();
  SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (!SetWindowSubclass(list, &BatchRowTip::listProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  // list_ is set only once subclassing succeeds, so the destructor removes only a subclass that
  // was installed.
  list_ = list;
  return true;
}

void BatchRowTip::hide() {
  if (!shownRow_) return;
  TOOLINFOW tool = toolOf(list_);
  SendMessageW(tip_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  shownRow_.reset();
}

LRESULT CALLBACK BatchRowTip::listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  auto* tip = reinterpret_cast<BatchRowTip*>(self);
  if (message == WM_MOUSEMOVE) tip->onMouseMove(lParam);
  if (message == WM_MOUSELEAVE || message == WM_MOUSEWHEEL || message == WM_VSCROLL) tip->hide();
  return DefSubclassProc(list, message, wParam, lParam);
}

void BatchRowTip::onMouseMove(LPARAM position) {
  LVHITTESTINFO hit{};
  hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // reasonOf_ decides which rows have a tip: an empty reason hides it, as does a point over no
  // row.
  const std::string reason = hit.iItem >= 0 ? reasonOf_(static_cast<std::size_t>(hit.iItem)) : std::string();
  if (reason.empty()) {
    hide();
    return;
  }
  // Moving within the row already shown leaves the tip where it is. Only a new row asks again for
  // leave tracking and moves the tip.
  if (shownRow_ == static_cast<std::size_t>(hit.iItem)) return;
  // TME_LEAVE asks for a single WM_MOUSELEAVE, which the procedure turns into hide, so tracking is
  // requested again for each new row.
  TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, list_, 0};
  TrackMouseEvent(&leave);
  showFor(static_cast<std::size_t>(hit.iItem), reason, hit.pt);
}

void BatchRowTip::showFor(std::size_t row, const std::string& reason, POINT at) {
  text_ = wideFromGbk(reason);
  TOOLINFOW tool = toolOf(list_);
  tool.lpszText = text_.data();
  SendMessageW(tip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  ClientToScreen(list_, &at);
  // A client point (10,30) that maps to screen point (210,330) puts the tip at (226,350).
  SendMessageW(tip_.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(at.x + TipOffset.x, at.y + TipOffset.y));
  SendMessageW(tip_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  shownRow_ = row;
}

}  // namespace drovane
