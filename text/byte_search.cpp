// A page is searched for a marker of a few dozen bytes, mostly where it is
// not. glibc's memmem looks at the page byte by byte; this search looks at
// thirty-two starts at once and only compares the needle in full where both its
// first and its last byte are in place. On a page where nearly every start is
// such a candidate that would be slow, so once the failed comparisons have
// cost more than the page scanned so far, the rest is left to the plain
// search, which is linear for any needle.
#include "text/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace drovane {
namespace {

#if defined(__GLIBC__)
// glibc's memmem is linear for any needle.
std::size_t findBytesPlainly(std::string_view haystack, std::string_view needle, std::size_t from) {
  const void* hit = memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data()) : std::string_view::npos;
}
#else
// Elsewhere the standard library's searches compare the needle anew at each
// start, and its Boyer-Moore builds its tables in time quadratic in the
// needle. Knuth, Morris and Pratt's search never goes back in the haystack.
std::size_t findBytesPlainly(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from;
  // border[i]: the length of the longest proper prefix of needle[0, i] that is also its suffix.
  std::vector<std::size_t> border(needle.size(), 0);
  for (std::size_t i = 1, length = 0; i < needle.size(); ++i) {
    while (length > 0 && needle[i] != needle[length]) length = border[length - 1];
    if (needle[i] == needle[length]) ++length;
    border[i] = length;
  }
  for (std::size_t at = from, matched = 0; at < haystack.size(); ++at) {
    while (matched > 0 && haystack[at] != needle[matched]) matched = border[matched - 1];
    if (haystack[at] == needle[matched]) ++matched;
    if (matched == needle.size()) return at + 1 - needle.size();
  }
  return std::string_view::npos;
}
#endif

#if defined(__SSE2__)

// Two SSE2 registers' worth: fewer turns of the loop than one, per byte.
constexpr std::size_t Block = 32;
// Failed comparisons allowed before any byte has been scanned, so that a few
// near-misses at a page's start do not end the fast search.
constexpr std::size_t FreeComparisonBytes = 4096;

class BlockSearch {
 public:
  explicit BlockSearch(std::string_view needle)
      : needle_(needle),
        last_(needle.size() - 1),
        first_(_mm_set1_epi8(needle.front())),
        lastByte_(_mm_set1_epi8(needle.back())) {}

  // Bit k is set when the needle's first byte is at at[k] and its last byte
  // where it would end, for k below Block.
  std::uint32_t candidatesAt(const char* at) const {
    return halfCandidatesAt(at) | halfCandidatesAt(at + Block / 2) << Block / 2;
  }

  bool matchesAt(const char* at) const { return std::memcmp(at + 1, needle_.data() + 1, last_ - 1) == 0; }

  // Whether a block starting at `at` lies wholly within haystack, with room for the needle's last byte.
  bool blockFits(std::string_view haystack, std::size_t at) const { return haystack.size() - at >= last_ + Block; }

 private:
  std::uint32_t halfCandidatesAt(const char* at) const {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + last_));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first_), _mm_cmpeq_epi8(ends, lastByte_))));
  }

  std::string_view needle_;
  std::size_t last_;
  __m128i first_;
  __m128i lastByte_;
};

// needle holds at least two bytes and fits in haystack from `from` on.
std::size_t findBytesByBlocks(std::string_view haystack, std::string_view needle, std::size_t from) {
  const BlockSearch search(needle);
  std::size_t failedBytes = 0;
  std::size_t at = from;
  for (; search.blockFits(haystack, at); at += Block) {
    for (std::uint32_t candidates = search.candidatesAt(haystack.data() + at); candidates != 0;
         candidates &= candidates - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(candidates));
      if (search.matchesAt(haystack.data() + candidate)) return candidate;
      failedBytes += needle.size();
      if (failedBytes > at - from + FreeComparisonBytes) return findBytesPlainly(haystack, needle, candidate + 1);
    }
  }
  return findBytesPlainly(haystack, needle, at);
}

#endif

}  // namespace

std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (from > haystack.size() || needle.size() > haystack.size() - from) return std::string_view::npos;
#if defined(__SSE2__)
  if (needle.size() >= 2) return findBytesByBlocks(haystack, needle, from);
#endif
  return findBytesPlainly(haystack, needle, from);
}

}  // namespace drovane
