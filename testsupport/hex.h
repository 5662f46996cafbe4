// Test helpers: bytes written as hex pairs ("61 B0 A1"), so that test tables
// show exactly which bytes a case is about.
#pragma once

#include <string>
#include <string_view>

namespace drovane::testing {

inline std::string hex(std::string_view pairs) {
  std::string bytes;
  int high = -1;
  for (char c : pairs) {
    int nibble = -1;
    if (c >= '0' && c <= '9') nibble = c - '0';
    if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
    if (nibble < 0) continue;
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + nibble));
      high = -1;
    }
  }
  return bytes;
}

// The other way round: every byte as two upper-case hex digits, no spaces.
// Carries any bytes, NUL and line ends included, through a command line.
inline std::string toHex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string pairs;
  pairs.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    pairs += Digits[byte >> 4];
    pairs += Digits[byte & 0x0F];
  }
  return pairs;
}

}  // namespace drovane::testing
