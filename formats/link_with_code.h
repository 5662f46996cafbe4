// A link followed by its extraction code as posts write it, so that the line
// can be pasted back into a post: "LINK 提取码: CODE". The command line's
// plain output with --with-code and the batch window's copy and text save
// write it.
#pragma once

#include <string>
#include <string_view>

namespace drovane {

inline constexpr std::string_view CodeLabel = " 提取码: ";

// link, then label and code; the link alone when code is empty.
std::string linkWithCode(std::string_view link, std::string_view code, std::string_view label = CodeLabel);

// The link of a line linkWithCode wrote: the line without its CodeLabel and
// code; the whole line when it has none.
std::string_view linkOfLineWithCode(std::string_view line);

}  // namespace drovane
