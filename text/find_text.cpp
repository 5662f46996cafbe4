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
#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/byte_search.h"
#include "text/text.h"
#include "text/text_search.h"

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

int TextSearch::findWithin(std::string_view text, std::size_t length) {
  if (found_ != -1) return found_;
  const std::string_view part = text.substr(0, std::min({length, text.size(), SearchLimit}));
  if (part.empty()) return -1;
  if (needle_.empty()) return found_ = 1;
  while (needle_.size() <= part.size() - from_) {
    const std::size_t candidate = findBytes(part, needle_, from_);
    if (candidate == std::string_view::npos) {
      // A later match must end beyond this part.
      from_ = part.size() - needle_.size() + 1;
      return -1;
    }
    boundary_ = characterStartAt(part, boundary_, candidate);
    if (boundary_ == candidate) return found_ = static_cast<int>(candidate + 1);
    // The candidate is the second byte of a pair, so the next byte starts a character.
    boundary_ = candidate + 1;
    from_ = candidate + 1;
  }
  return -1;
}

int findText(std::string_view haystack, std::string_view needle) {
  return TextSearch(needle).findWithin(haystack, haystack.size());
}

}  // namespace drovane
