#include "ui/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "ui/win32/owned_handle.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// A movable, zero-filled block with text and its terminating zero
// character; empty when the memory cannot be had.
OwnedGlobal textBlock(const std::wstring& text) {
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  OwnedGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
  const GlobalLockOf lock(block.get());
  if (lock.memory() == nullptr) return {};
  std::memcpy(lock.memory(), text.c_str(), size);
  return block;
}

}  // namespace

bool Win32Clipboard::open() { return OpenClipboard(nullptr) != FALSE; }

bool Win32Clipboard::replaceText(std::string_view text) {
  OwnedGlobal block = textBlock(wideFromGbk(text));
  if (!block) return false;
  if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, block.get()) == nullptr) return false;
  block.release();  // the clipboard owns it now
  return true;
}

void Win32Clipboard::close() { CloseClipboard(); }

}  // namespace drovane
