#include "ui/win32/wide_text.h"

#include <windows.h>

#include <climits>

#include "text/gbk_encoding.h"

namespace drovane {
namespace {

// The conversion calls count in int; longer texts than that are refused.
bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// bytes in the code page as UTF-16; empty when they cannot be read at all.
std::wstring wideFrom(UINT codePage, std::string_view bytes) {
  if (bytes.empty() || !fitsInt(bytes.size())) return {};
  const int size = static_cast<int>(bytes.size());
  const int wideSize = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (wideSize <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), wideSize);
  return wide;
}

}  // namespace

std::wstring wideFromGbk(std::string_view gbk) { return wideFromUtf8(utf8FromGbk(gbk)); }

std::optional<Text> gbkFromWide(std::wstring_view wide) {
  return gbkFromUtf8(utf8FromWide(wide), Unencodable::Refuse);
}

std::string utf8FromWide(std::wstring_view wide) {
  if (wide.empty() || !fitsInt(wide.size())) return {};
  const int size = static_cast<int>(wide.size());
  const int utf8Size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (utf8Size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(utf8Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8Size, nullptr, nullptr);
  return utf8;
}

std::wstring wideFromUtf8(std::string_view utf8) { return wideFrom(CP_UTF8, utf8); }

}  // namespace drovane
