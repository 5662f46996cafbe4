// The values after a page's markers, read straight from the rules over the
// whole page at once: the page's text ends at its first zero byte; a marker's
// first occurrence on a character boundary counts from position 11 on; its
// value is the run of bytes of the class after it, too long (and dropped)
// past LongestMarkerValue bytes. Tests and fuzzers compare the streaming scan
// with it.
#pragma once

#include <string_view>
#include <vector>

#include "convert/page_markers.h"
#include "testsupport/reference_find_text.h"
#include "text/text.h"

namespace drovane::testing {

inline bool inClass(char c, CharClass charClass) {
  const bool digit = c >= '0' && c <= '9';
  return digit || (charClass == CharClass::LetterOrDigit && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')));
}

inline std::vector<MarkerValue> referenceMarkerValues(std::string_view page, const std::vector<MarkerRead>& reads) {
  const Text text = bytesToText(page);
  std::vector<MarkerValue> values;
  for (const MarkerRead& read : reads) {
    const int position = referenceFindText(text, read.marker);
    MarkerValue value;
    value.found = position > 10;
    for (std::size_t i = static_cast<std::size_t>(position - 1) + read.marker.size();
         value.found && i < text.size() && inClass(text[i], read.charClass); ++i) {
      value.value += text[i];
    }
    if (value.value.size() > LongestMarkerValue) value = MarkerValue{true, {}, true};
    values.push_back(value);
  }
  return values;
}

// What a conversion goes by: the values in the order of the reads, up to
// the first one that is missing, empty or too long.
inline std::vector<MarkerValue> valuesUsed(std::vector<MarkerValue> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].value.empty()) {
      values.resize(i + 1);
      break;
    }
  }
  return values;
}

}  // namespace drovane::testing
