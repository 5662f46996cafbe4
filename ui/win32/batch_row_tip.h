// The full reason a row of the batch table failed, in a tip beside the
// mouse while it is over that row: the table's reason column is seldom wide
// enough for it. The tip is a tracking tooltip moved by the table's own
// mouse moves (the table is subclassed for them), so that it follows from
// row to row at once rather than waiting for the mouse to leave the table.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/win32/owned_handle.h"

namespace drovane {

class BatchRowTip {
 public:
  // The reason to show for a row, GBK; empty for a row without one.
  using ReasonOf = std::function<std::string(std::size_t row)>;

  explicit BatchRowTip(ReasonOf reasonOf) : reasonOf_(std::move(reasonOf)) {}
  ~BatchRowTip();
  BatchRowTip(const BatchRowTip&) = delete;
  BatchRowTip& operator=(const BatchRowTip&) = delete;

  // Watches list; false when the tip cannot be made (the table then works
  // without it).
  bool attach(HINSTANCE instance, HWND owner, HWND list);

  // Out of sight until the mouse moves onto a row with a reason again.
  void hide();

 private:
  static LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);
  void onMouseMove(LPARAM position);
  void showFor(std::size_t row, const std::string& reason, POINT at);

  ReasonOf reasonOf_;
  HWND list_ = nullptr;
  OwnedWindow tip_;
  std::optional<std::size_t> shownRow_;
  std::wstring text_;  // the tip's, kept while it shows
};

}  // namespace drovane
