#include "ui/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// A movable, zero-filled block with text and its terminating zero
// character; nullptr when the memory cannot be had.
HGLOBAL textBlock(const std::wstring& text) {
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, text.c_str(), size);
  GlobalUnlock(block);
  return block;
}

}  // namespace

bool Win32Clipboard::open() { return OpenClipboard(nullptr) != FALSE; }

bool Win32Clipboard::replaceText(std::string_view text) {
  HGLOBAL block = textBlock(wideFromGbk(text));
  if (block == nullptr) return false;
  if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    GlobalFree(block);  // the clipboard did not take it
    return false;
  }
  return true;  // the clipboard owns the block now
}

void Win32Clipboard::close() { CloseClipboard(); }

}  // namespace drovane
