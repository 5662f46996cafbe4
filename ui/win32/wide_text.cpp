#include "ui/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace drovane {
namespace {

constexpr UINT GbkCodePage = 936;

// The conversion calls count in int; longer texts than that are refused.
bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

}  // namespace

std::wstring wideFromGbk(std::string_view gbk) {
  if (gbk.empty() || !fitsInt(gbk.size())) return {};
  const int size = static_cast<int>(gbk.size());
  const int wideSize = MultiByteToWideChar(GbkCodePage, 0, gbk.data(), size, nullptr, 0);
  if (wideSize <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(GbkCodePage, 0, gbk.data(), size, wide.data(), wideSize);
  return wide;
}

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

}  // namespace drovane
