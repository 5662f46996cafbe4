// The plain character-by-character search, written straight from the rule:
// try a match where a character starts, step two bytes over a lead byte and
// one over any other. Tests and fuzzers compare the fast findText with it.
#pragma once

#include <string_view>

namespace drovane::testing {

inline int referenceFindText(std::string_view haystack, std::string_view needle) {
  const long long h = static_cast<long long>(haystack.size());
  const long long n = static_cast<long long>(needle.size());
  if (n == 0) return h > 0 ? 1 : -1;
  long long p = 1;
  while (n <= h - p + 1) {
    if (haystack.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n)) == needle) {
      return static_cast<int>(p);
    }
    p += static_cast<unsigned char>(haystack[static_cast<std::size_t>(p - 1)]) >= 0x80 ? 2 : 1;
  }
  return -1;
}

}  // namespace drovane::testing
