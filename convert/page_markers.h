// The markers that a share page carries directly in front of the values the
// conversions read, and the reading of those values.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace drovane {

inline constexpr std::string_view ShareIdMarker = "yunData.SHARE_ID = \"";
inline constexpr std::string_view UserKeyMarker = "yunData.SHARE_UK = \"";
inline constexpr std::string_view ShortUrlMarker = "shorturl\":\"";

// The longest value a conversion takes. The service's share ids, user keys
// and share codes are all far shorter; a longer run is not one of them, and
// the bound keeps what a hostile page can make the program hold (and write)
// small.
inline constexpr std::size_t LongestMarkerValue = 64;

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
// it starts after the text's tenth byte (marker_scan.h reads it). A run of
// more than LongestMarkerValue bytes is too long: it is not kept.
struct MarkerRead {
  std::string_view marker;
  CharClass charClass;
};
struct MarkerValue {
  bool found = false;
  Text value;  // empty when the marker is not found or the run too long, and may be empty when it is found
  bool tooLong = false;  // the run after the marker is longer than LongestMarkerValue
};

}  // namespace drovane
