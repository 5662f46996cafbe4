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

// What a conversion reads from a page: the value after the first occurrence
// of a marker in the page's text, the run of bytes of the class that directly
// follows it. Only the first occurrence is looked at, and it counts only when
// it starts after the text's tenth byte (marker_scan.h reads it).
struct MarkerRead {
  std::string_view marker;
  CharClass charClass;
};
struct MarkerValue {
  bool found = false;
  Text value;  // empty when the marker is not found, and may be empty when it is
};

}  // namespace drovane
