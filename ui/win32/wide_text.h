// The window's texts at the Windows boundary. Inside, every text is GBK
// bytes; Windows is handed UTF-16 through the W calls, converted as code
// page 936 (text/gbk_encoding.h) rather than the ANSI code page, so that the
// window reads the same on a Windows of any language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

// gbk as UTF-16. A byte sequence GBK does not define becomes "?": the text
// is only shown.
std::wstring wideFromGbk(std::string_view gbk);

// wide as GBK bytes; nothing when it holds a character GBK cannot hold (or a
// lone surrogate). No character is ever replaced by a look-alike.
std::optional<Text> gbkFromWide(std::wstring_view wide);

// UTF-16 as UTF-8 and back, for texts that are not the window's own but
// are searched for links (pasted or dropped text, where a character GBK
// lacks must not fail the whole text). A lone surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);
std::wstring wideFromUtf8(std::string_view utf8);

}  // namespace drovane
