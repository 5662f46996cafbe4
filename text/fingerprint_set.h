// The texts met so far, each remembered by its fingerprint (fingerprint.h)
// alone, in flat tables searched by open addressing: what a text costs
// does not depend on its length.
//
// Memory: 16 bytes a slot, and a table doubles before it is three quarters
// full, so a text costs between 21 and 43 bytes; a million take 32 MiB.
// The texts are spread over Parts tables, each growing on its own, so that
// while one doubles, the old table held beside the new one is a sixteenth
// of the whole, not half of it.
//
// Bound: at most maxCount texts are remembered (MaxCount, ten million, by
// default: tables of 256 MiB in all). Once that many are, a text not met
// before is still reported new but is not remembered, so it is new each
// time it is met again.
//
// Two texts whose fingerprints agree count as one; among ten million texts
// the chance that any two do is below 10^-24.
//
// Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/fingerprint.h"

namespace drovane {

class FingerprintSet {
 public:
  static constexpr std::size_t MaxCount = 10'000'000;
  static constexpr std::size_t Parts = 16;

  explicit FingerprintSet(std::size_t maxCount = MaxCount);

  // True when text was not met before; remembers it while there is room.
  bool insert(std::string_view text);

  // How many texts are remembered.
  std::size_t size() const { return count_; }
  // No more texts can be remembered.
  bool full() const { return count_ == maxCount_; }
  // Slots in the tables, each of sizeof(Fingerprint) bytes.
  std::size_t capacity() const;

 private:
  struct Part {
    std::size_t count = 0;
    std::vector<Fingerprint> slots;  // a power of two of them, once any; all zero is empty
  };

  // The slot of part holding fingerprint, or the empty slot where it would go.
  static std::size_t slotOf(const Part& part, const Fingerprint& fingerprint);
  static void grow(Part& part);

  std::size_t maxCount_;
  std::size_t count_ = 0;
  std::array<Part, Parts> parts_;
};

}  // namespace drovane
