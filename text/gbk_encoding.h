// Conversion between Unicode (UTF-8) and GBK, the program's own text, where
// a toolkit or the system holds Unicode: code page 936 as Windows has it
// (GBK with the euro sign at byte 80). iconv does it on POSIX systems and
// the system's code page 936 on Windows, with the same results.
// Safe to call from several threads at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

// What becomes of a character that GBK cannot hold, or of a byte sequence
// that is not valid UTF-8. No character is ever replaced by a look-alike.
enum class Unencodable {
  Refuse,    // the whole text converts to nothing
  Question,  // each becomes one "?", as the Windows ANSI conversion makes it
};

// True when this system can convert between UTF-8 and GBK.
bool gbkEncodingAvailable();

// utf8 as GBK bytes; nothing only with Unencodable::Refuse.
std::optional<Text> gbkFromUtf8(std::string_view utf8, Unencodable policy);

// GBK bytes as UTF-8. A byte sequence that GBK does not define becomes one
// "?" a byte: the text is only shown.
std::string utf8FromGbk(std::string_view gbk);

}  // namespace drovane
