#include "text/gbk_encoding.h"

#include <windows.h>

#include <climits>

#include "text/utf8_character.h"

namespace drovane {
namespace {

constexpr UINT GbkCodePage = 936;
constexpr char Question = '?';

// The conversion calls count in int; longer texts than that are refused.
bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// bytes in the code page as UTF-16; nothing when some of them are not valid
// there, or when there are too many.
std::optional<std::wstring> wideFrom(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  if (!fitsInt(bytes.size())) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int wideSize = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (wideSize <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), wideSize);
  return wide;
}

// wide in the code page; nothing when it holds a character the code page
// cannot. WC_NO_BEST_FIT_CHARS keeps Windows from writing "A" for "À":
// whatever has no exact form then takes the default character, which
// usedDefault reports. (UTF-8 takes neither, and holds every character.)
std::optional<std::string> bytesFrom(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return std::string();
  if (!fitsInt(wide.size())) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const reportDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int byteSize = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, reportDefault);
  if (byteSize <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(byteSize), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), byteSize, nullptr, reportDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

// How many bytes the GBK character that starts rest takes: two for a lead
// byte with a byte after it.
std::size_t gbkCharacterLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  return lead >= 0x81 && lead <= 0xFE && rest.size() >= 2 ? 2 : 1;
}

// Converts the text a character at a time, each that does not convert
// becoming "?" and taking one byte with it when the text is GBK (its trail
// byte may start the next character), or its whole sequence when UTF-8.
template <typename Convert, typename Length>
std::string convertEach(std::string_view text, Convert convert, Length length, bool skipWholeOnFailure) {
  std::string out;
  while (!text.empty()) {
    const std::size_t taken = length(text);
    if (const std::optional<std::string> converted = convert(text.substr(0, taken))) {
      out += *converted;
      text.remove_prefix(taken);
    } else {
      out += Question;
      text.remove_prefix(skipWholeOnFailure ? taken : 1);
    }
  }
  return out;
}

std::optional<std::string> gbkOfUtf8(std::string_view utf8) {
  const std::optional<std::wstring> wide = wideFrom(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  return bytesFrom(GbkCodePage, *wide);
}

std::optional<std::string> utf8OfGbk(std::string_view gbk) {
  const std::optional<std::wstring> wide = wideFrom(GbkCodePage, gbk);
  if (!wide) return std::nullopt;
  return bytesFrom(CP_UTF8, *wide);
}

}  // namespace

bool gbkEncodingAvailable() { return IsValidCodePage(GbkCodePage) != FALSE; }

// The whole text at once, the usual case; a character at a time only when
// something in it does not convert.
std::optional<Text> gbkFromUtf8(std::string_view utf8, Unencodable policy) {
  if (std::optional<std::string> gbk = gbkOfUtf8(utf8)) return gbk;
  if (policy == Unencodable::Refuse) return std::nullopt;
  return convertEach(utf8, gbkOfUtf8, utf8CharacterLength, true);
}

std::string utf8FromGbk(std::string_view gbk) {
  if (std::optional<std::string> utf8 = utf8OfGbk(gbk)) return *utf8;
  return convertEach(gbk, utf8OfGbk, gbkCharacterLength, false);
}

}  // namespace drovane
