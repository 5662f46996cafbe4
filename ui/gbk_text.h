// Conversion between Unicode (UTF-8) and the GBK bytes of the ANSI code page
// 936, for frontends whose toolkit holds Unicode text. Uses iconv.
//
// As the Windows ANSI conversion does, nothing is refused: a character that
// GBK cannot hold becomes one "?", and so does a byte sequence that is not
// valid in the source encoding. Safe to call from several threads at once.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

// True when this system's iconv can convert between UTF-8 and GBK.
bool gbkConversionAvailable();

// utf8 as GBK bytes.
Text gbkFromUtf8(std::string_view utf8);

// GBK bytes as UTF-8.
std::string utf8FromGbk(std::string_view gbk);

}  // namespace drovane
