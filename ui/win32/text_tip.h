// The whole text of a one-line label that shows only what fits its width
// (SS_ENDELLIPSIS), in a tooltip while the mouse is over the label. The
// label needs SS_NOTIFY, or the mouse passes through it to its parent.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/win32/owned_handle.h"

namespace drovane {

class TextTip {
 public:
  TextTip() = default;
  TextTip(const TextTip&) = delete;
  TextTip& operator=(const TextTip&) = delete;

  // Watches label, a child of owner; false when the tip cannot be made
  // (the label then shows what fits, without it).
  bool attach(HINSTANCE instance, HWND owner, HWND label);

  // The text the tip shows, GBK; none while it is empty.
  void setText(std::string_view gbk);

 private:
  OwnedWindow tip_;
  HWND owner_ = nullptr;
  HWND label_ = nullptr;
  std::wstring text_;  // the tip's, kept while it may show
};

}  // namespace drovane
