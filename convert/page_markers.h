// The markers that a share page carries directly in front of the values the
// conversions read, and the reading of those values.
#pragma once

#include <string_view>

#include "text/text.h"

namespace drovane {

inline constexpr std::string_view ShareIdMarker = "yunData.SHARE_ID = \"";
inline constexpr std::string_view UserKeyMarker = "yunData.SHARE_UK = \"";
inline constexpr std::string_view ShortUrlMarker = "shorturl\":\"";

// The bytes a value may consist of; anything else (bytes 80-FF included) ends it.
enum class CharClass {
  Digit,        // 0-9
  LetterOrDigit // a-z, A-Z, 0-9
};

// How many bytes of page from the 1-based position start on belong to the
// class; 0 when the byte there does not or start lies outside the page.
int scanRun(std::string_view page, int start, CharClass charClass);

// The value after the first occurrence of marker in page: the run of bytes of
// the class that directly follows it. Only the first occurrence is looked at,
// and it counts only when it starts after the page's tenth byte.
struct MarkerValue {
  bool found = false;
  Text value;  // empty when the marker is not found, and may be empty when it is
};
MarkerValue readValueAfterMarker(std::string_view page, std::string_view marker, CharClass charClass);

}  // namespace drovane
