// Texts from outside (links as given, servers' words) as they may safely
// stand in a message on a terminal or in a report read by others.
#pragma once

#include <string>
#include <string_view>

namespace drovane {

// The link with the password of a "scheme://user:password@host" part shown
// as ***; any other text unchanged.
std::string withoutPassword(std::string_view link);

// The text with every byte or character that a terminal would act on or
// hide escaped: control bytes as \xNN, bytes that are not UTF-8 as \xNN,
// and the invisible characters that can make one text look like another
// (C1 controls, zero-width and direction marks, byte-order marks) as
// \u{XXXX}. Backslashes and double quotes too when asked, for a quoted text.
std::string escapedText(std::string_view text, bool forQuotes = false);

// An input link in double quotes, without its password, escaped.
std::string quotedInput(std::string_view input);

}  // namespace drovane
