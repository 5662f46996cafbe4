#include "ui/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace drovane {
namespace {

constexpr UINT GbkCodePage = 936;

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

std::wstring wideFromGbk(std::string_view gbk) { return wideFrom(GbkCodePage, gbk); }

// WC_NO_BEST_FIT_CHARS keeps Windows from writing "A" for "À"; whatever has
// no exact GBK form then takes the default character, which usedDefault
// reports.
std::optional<Text> gbkFromWide(std::wstring_view wide) {
  if (wide.empty()) return Text();
  if (!fitsInt(wide.size())) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int gbkSize =
      WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
  if (gbkSize <= 0 || usedDefault) return std::nullopt;
  Text gbk(static_cast<std::size_t>(gbkSize), '\0');
  WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), gbkSize, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return gbk;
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
