// The UTF-8 byte-order mark, which some editors and spreadsheets put at the
// start of a text file: readers skip it there, and writers quote a field
// that starts with one, so that it is read back as text.
#pragma once

#include <string_view>

namespace drovane {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace drovane
