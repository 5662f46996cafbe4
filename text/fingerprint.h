// A 128-bit fingerprint of a byte string, so that a text can be remembered
// in 16 bytes whatever its length. Two different texts share a fingerprint
// by chance alone: among n texts, with a chance of about n^2 / 2^129.
//
// Pure and safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <string_view>

namespace drovane {

struct Fingerprint {
  std::uint64_t first = 0;
  std::uint64_t second = 0;

  bool operator==(const Fingerprint&) const = default;
};

// The fingerprint of the bytes: MurmurHash3's 128-bit hash for 64-bit
// machines, with seed 0. The same on every machine and in every run; linear
// in the length.
Fingerprint fingerprintOf(std::string_view bytes);

}  // namespace drovane
