// The extraction code (提取码) of a private share, as people post it: in the
// link itself ("?pwd=CODE" or "&pwd=CODE"), or labelled beside the link
// ("提取码：CODE", "密码 CODE", "code: CODE"...). Without it a private share
// cannot be opened, so it travels with its link wherever the link goes.
//
// The service's codes are ExtractionCodeLength ASCII letters and digits; a
// run of them that is longer is no code. Texts may be GBK or UTF-8: every
// label is matched in both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace drovane {

inline constexpr std::size_t ExtractionCodeLength = 4;

// How far past a link's end its code is looked for: its own line's rest and
// the next non-empty line, as far as these bytes reach.
inline constexpr std::size_t ExtractionCodeReach = 1024;

// The code of a "pwd" parameter in link's query; empty when it has none or
// the value is no code.
std::string codeInLink(std::string_view link);

// The code labelled in `after`, the text that follows a link up to the next
// link (or the end): on the rest of the link's line, else on the next line
// that is not blank; empty when neither holds one.
std::string codeBesideLink(std::string_view after);

// The code of a link as posted: its own, else the one labelled beside it.
std::string codeOfPostedLink(std::string_view link, std::string_view after);

}  // namespace drovane
