// findText may only match where a character starts, so a plain substring
// search is not enough: in B0 41 41 the 41 at position 2 is the second byte
// of a character. Walking the page character by character would be exact but
// slow on a 16 MiB page, so candidates come from a fast byte search and each
// is checked for lying on a character boundary.
//
// The boundary check rests on one fact: the byte after any byte 00-7F starts
// a character (that byte is either a one-byte character or the second byte of
// a pair, and either way a character ends with it). Between that point and a
// candidate every byte is 80-FF, so each is a lead byte and the candidate is a
// boundary exactly when it lies an even number of bytes after that point. The
// backward look never goes behind the last boundary already established, which
// keeps the whole search linear even on pages made only of lead bytes.
// Candidates are taken in order, so that point only ever moves forward.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/byte_search.h"
#include "text/text.h"

namespace drovane {
namespace {

constexpr std::size_t SearchLimit = std::numeric_limits<std::int32_t>::max();

// The start of the character that holds byte `at`, given that `known` (<= at)
// is a character start.
std::size_t characterStartAt(std::string_view text, std::size_t known, std::size_t at) {
  std::size_t runStart = known;
  for (std::size_t i = at; i > known; --i) {
    if (static_cast<unsigned char>(text[i - 1]) < 0x80) {
      runStart = i;
      break;
    }
  }
  return (at - runStart) % 2 == 0 ? at : at - 1;
}

}  // namespace

int findText(std::string_view haystack, std::string_view needle) {
  const std::string_view text = haystack.substr(0, std::min(haystack.size(), SearchLimit));
  if (text.empty()) return -1;
  if (needle.empty()) return 1;
  std::size_t boundary = 0;  // a known character start at or before the next candidate
  for (std::size_t from = 0; needle.size() <= text.size() - from;) {
    const std::size_t candidate = findBytes(text, needle, from);
    if (candidate == std::string_view::npos) return -1;
    boundary = characterStartAt(text, boundary, candidate);
    if (boundary == candidate) return static_cast<int>(candidate + 1);
    // The candidate is the second byte of a pair, so the next byte starts a character.
    boundary = candidate + 1;
    from = candidate + 1;
  }
  return -1;
}

}  // namespace drovane
