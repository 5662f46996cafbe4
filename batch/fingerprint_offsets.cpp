/*
 * Maps fingerprints to file offsets in a power-of-two table of 64-bit slots, probed linearly from
 * each fingerprint's home slot. A slot packs the offset plus one above the fingerprint's 24-bit
 * tag. A tag match alone does not settle a lookup: find asks the caller's check of the record
 * before it returns an offset. insert doubles the table before it would pass three quarters full,
 * and grow places each stored slot again from its own tag.
 */
#include "batch/fingerprint_offsets.h"

#include <algorithm>

namespace drovane {
namespace {

constexpr std::size_t FewestSlots = 16;
constexpr int TagBits = 24;
constexpr std::uint64_t TagMask = (std::uint64_t{1} << TagBits) - 1;

std::uint64_t tagOf(const Fingerprint& fingerprint) { return fingerprint.first & TagMask; }

// The offset is stored plus one, so that no stored slot is 0.
std::uint64_t slotOf(std::uint64_t tag, std::uint64_t offset) { return ((offset + 1) << TagBits) | tag; }
std::uint64_t offsetIn(std::uint64_t slot) { return (slot >> TagBits) - 1; }

// With 16 slots, 12 fingerprints fit, so the 13th insert first doubles the table to 32.
bool roomyEnough(std::size_t slots, std::size_t count) { return count <= slots / 4 * 3; }

}  // namespace

// The tag holds the fingerprint's low bits, which pick its first slot: the
// table never has more slots than the tag can pick from.
std::size_t FingerprintOffsets::homeOf(std::uint64_t slotOrTag) const {
  return static_cast<std::size_t>(slotOrTag & TagMask) & (slots_.size() - 1);
}

std::size_t FingerprintOffsets::firstFreeFrom(std::size_t at) const {
  while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
  return at;
}

std::optional<std::uint64_t> FingerprintOffsets::find(const Fingerprint& fingerprint,
                                                      const std::function<bool(std::uint64_t)>& isRecordOf) const {
  if (slots_.empty()) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = tagOf(fingerprint);
  for (std::size_t at = homeOf(tag); slots_[at] != 0; at = (at + 1) & mask) {
    if ((slots_[at] & TagMask) == tag && isRecordOf(offsetIn(slots_[at]))) return offsetIn(slots_[at]);
  }
  return std::nullopt;
}

bool FingerprintOffsets::insert(const Fingerprint& fingerprint, std::uint64_t offset) {
  // Offset plus one must stay below 2^40, since it is shifted up by the 24 tag bits and 40 + 24
  // fills the 64-bit slot.
  if (count_ == MaxCount || offset + 1 >= OffsetLimit) return false;
  if (!roomyEnough(slots_.size(), count_ + 1)) grow();
  slots_[firstFreeFrom(homeOf(tagOf(fingerprint)))] = slotOf(tagOf(fingerprint), offset);
  ++count_;
  return true;
}

void FingerprintOffsets::grow() {
  std::vector<std::uint64_t> old(std::max(FewestSlots, slots_.size() * 2));
  old.swap(slots_);
  for (const std::uint64_t slot : old) {
    // The slot's low bits are its tag, so homeOf finds its new home with no need of the
    // fingerprint.
    if (slot != 0) slots_[firstFreeFrom(homeOf(slot))] = slot;
  }
}

}  // namespace drovane
