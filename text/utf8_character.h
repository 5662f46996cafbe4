// How far one UTF-8 character reaches, valid or not: what a converter that
// replaces what it cannot convert skips for one replacement.
#pragma once

#include <cstddef>
#include <string_view>

namespace drovane {

// The bytes of the character that starts rest (which is not empty): its
// whole sequence when valid; up to the first byte that cannot continue it
// when cut short; one byte for a byte that cannot start a character.
inline std::size_t utf8CharacterLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
  }
  if (length > rest.size()) length = rest.size();
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
  }
  return length;
}

}  // namespace drovane
