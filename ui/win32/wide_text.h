// The window's texts at the Windows boundary. Inside, every text is GBK
// bytes; Windows is handed UTF-16 through the W calls, converted with code
// page 936 named outright rather than the ANSI code page, so that the window
// reads the same on a Windows of any language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

// gbk as UTF-16. A byte sequence GBK does not define becomes the system's
// replacement character: the text is only shown.
std::wstring wideFromGbk(std::string_view gbk);

// wide as GBK bytes; nothing when it holds a character GBK cannot hold (or a
// lone surrogate). No character is ever replaced by a look-alike.
std::optional<Text> gbkFromWide(std::wstring_view wide);

}  // namespace drovane
