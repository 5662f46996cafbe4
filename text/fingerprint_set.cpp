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

// The fingerprint's bits are evenly spread: the top bits of its second half
// pick the part, the low bits of its first half the slot in it.
constexpr int PartBits = 4;
static_assert(FingerprintSet::Parts == std::size_t{1} << PartBits);

std::size_t partOf(const Fingerprint& fingerprint) {
  return static_cast<std::size_t>(fingerprint.second >> (64 - PartBits));
}

}  // namespace

FingerprintSet::FingerprintSet(std::size_t maxCount) : maxCount_(maxCount) {}

bool FingerprintSet::insert(std::string_view text) {
  const Fingerprint fingerprint = storedFingerprintOf(text);
  Part& part = parts_[partOf(fingerprint)];
  if (full()) return part.slots.empty() || part.slots[slotOf(part, fingerprint)] != fingerprint;
  if (!roomyEnough(part.slots.size(), part.count + 1)) grow(part);
  Fingerprint& slot = part.slots[slotOf(part, fingerprint)];
  if (slot == fingerprint) return false;
  slot = fingerprint;
  ++part.count;
  ++count_;
  return true;
}

std::size_t FingerprintSet::capacity() const {
  std::size_t slots = 0;
  for (const Part& part : parts_) slots += part.slots.size();
  return slots;
}

// The table always has an empty slot to stop at.
std::size_t FingerprintSet::slotOf(const Part& part, const Fingerprint& fingerprint) {
  const std::size_t mask = part.slots.size() - 1;
  std::size_t slot = static_cast<std::size_t>(fingerprint.first) & mask;
  while (part.slots[slot] != fingerprint && part.slots[slot] != EmptySlot) slot = (slot + 1) & mask;
  return slot;
}

void FingerprintSet::grow(Part& part) {
  std::vector<Fingerprint> old(std::max(FewestSlots, part.slots.size() * 2));
  old.swap(part.slots);
  for (const Fingerprint& fingerprint : old) {
    if (fingerprint != EmptySlot) part.slots[slotOf(part, fingerprint)] = fingerprint;
  }
}

}  // namespace drovane
