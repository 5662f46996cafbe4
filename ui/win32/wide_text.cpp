#include "ui/win32/wide_text.h"

#include <windows.h>

#include <climits>

#include "text/gbk_encoding.h"

namespace drovane {
namespace {

// The conversion calls count in int; longer texts than that are refused.
bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

}  // namespace

std::wstring wideFromGbk(std::string_view gbk) { return wideFromUtf8(utf8FromGbk(gbk)); }

// A text too long for the system's conversion is refused, not taken as empty.
std::optional<Text> gbkFromWide(std::wstring_view wide) {
  const std::string utf8 = utf8FromWide(wide);
  if (utf8.empty() && !wide.empty()) return std::nullopt;
  return gbkFromUtf8(utf8, Unencodable::Refuse);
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

std::wstring wideFromUtf8(std::string_view utf8) {
  if (utf8.empty() || !fitsInt(utf8.size())) return {};
  const int size = static_cast<int>(utf8.size());
  const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (wideSize <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideSize);
  return wide;
}

}  // namespace drovane
