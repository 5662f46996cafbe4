#include "text/fingerprint_set.h"

#include <algorithm>

namespace drovane {
namespace {

constexpr std::size_t FewestSlots = 16;
constexpr Fingerprint EmptySlot{};

// All zero marks an empty slot, so a fingerprint of all zero is kept as
// another one: that merges two texts as rarely as any agreeing pair does.
Fingerprint storedFingerprintOf(std::string_view text) {
  const Fingerprint fingerprint = fingerprintOf(text);
  return fingerprint == EmptySlot ? Fingerprint{0, 1} : fingerprint;
}

// Holding count fingerprints keeps a table of this many slots under three
// quarters full.
bool roomyEnough(std::size_t slots, std::size_t count) { return count <= slots / 4 * 3; }

}  // namespace

FingerprintSet::FingerprintSet(std::size_t maxCount) : maxCount_(maxCount) {}

bool FingerprintSet::insert(std::string_view text) {
  const Fingerprint fingerprint = storedFingerprintOf(text);
  if (full()) return slots_.empty() || slots_[slotOf(fingerprint)] != fingerprint;
  if (!roomyEnough(slots_.size(), count_ + 1)) grow();
  Fingerprint& slot = slots_[slotOf(fingerprint)];
  if (slot == fingerprint) return false;
  slot = fingerprint;
  ++count_;
  return true;
}

// The fingerprint's bits are evenly spread already, so its low bits pick
// the first slot to look in; the table always has an empty slot to stop at.
std::size_t FingerprintSet::slotOf(const Fingerprint& fingerprint) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(fingerprint.first) & mask;
  while (slots_[slot] != fingerprint && slots_[slot] != EmptySlot) slot = (slot + 1) & mask;
  return slot;
}

void FingerprintSet::grow() {
  std::vector<Fingerprint> old(std::max(FewestSlots, slots_.size() * 2));
  old.swap(slots_);
  for (const Fingerprint& fingerprint : old) {
    if (fingerprint != EmptySlot) slots_[slotOf(fingerprint)] = fingerprint;
  }
}

}  // namespace drovane
