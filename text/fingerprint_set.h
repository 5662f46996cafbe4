// The texts met so far, each remembered by its fingerprint (fingerprint.h)
// alone, in one flat table searched by open addressing: what a text costs
// does not depend on its length.
//
// Memory: 16 bytes a slot, and the table doubles before it is three
// quarters full, so a text costs between 21 and 43 bytes; a million take
// 32 MiB. While the table doubles, the old one is held too.
//
// Bound: at most maxCount texts are remembered (MaxCount, ten million, by
// default: a table of 256 MiB). Once that many are, a text not met before
// is still reported new but is not remembered, so it is new each time it
// is met again.
//
// Two texts whose fingerprints agree count as one; among ten million texts
// the chance that any two do is below 10^-24.
//
// Not thread-safe.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/fingerprint.h"

namespace drovane {

class FingerprintSet {
 public:
  static constexpr std::size_t MaxCount = 10'000'000;

  explicit FingerprintSet(std::size_t maxCount = MaxCount);

  // True when text was not met before; remembers it while there is room.
  bool insert(std::string_view text);

  // How many texts are remembered.
  std::size_t size() const { return count_; }
  // No more texts can be remembered.
  bool full() const { return count_ == maxCount_; }
  // Slots in the table, each of sizeof(Fingerprint) bytes.
  std::size_t capacity() const { return slots_.size(); }

 private:
  // The slot holding fingerprint, or the empty slot where it would go.
  std::size_t slotOf(const Fingerprint& fingerprint) const;
  void grow();

  std::size_t maxCount_;
  std::size_t count_ = 0;
  std::vector<Fingerprint> slots_;  // a power of two of them; all zero is empty
};

}  // namespace drovane
