// The plain byte search that findText takes its candidates from.
#pragma once

#include <cstddef>
#include <string_view>

namespace drovane {

// Offset of the first occurrence of needle in haystack at or after from, or
// npos; the same answer as haystack.find(needle, from). Linear in the size of
// haystack for any needle.
std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from);

}  // namespace drovane
