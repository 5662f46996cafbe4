// Where the record of each of many fingerprints lies in a file, in one flat
// table of 8-byte slots searched by open addressing: a slot holds the
// record's offset and the fingerprint's 24 low bits, which place it in the
// table and tell most other fingerprints apart without reading the file;
// the caller reads the record to tell the rest apart.
//
// Memory: the table doubles before it is three quarters full, so a
// fingerprint costs between 10.7 and 21.3 bytes; a million take 16 MiB.
// While the table doubles, the old one is held too.
//
// Bound: at most MaxCount fingerprints (a table of 128 MiB), at offsets
// below 2^40; insert refuses any more.
//
// Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "text/fingerprint.h"

namespace drovane {

class FingerprintOffsets {
 public:
  static constexpr std::size_t MaxCount = (std::size_t{1} << 24) / 4 * 3;
  static constexpr std::uint64_t OffsetLimit = std::uint64_t{1} << 40;

  // The offset stored for the fingerprint: the first candidate for which
  // isRecordOf(offset) says the record there is the fingerprint's.
  std::optional<std::uint64_t> find(const Fingerprint& fingerprint,
                                    const std::function<bool(std::uint64_t)>& isRecordOf) const;

  // Stores the offset of a fingerprint not stored yet; false when full or
  // the offset is past OffsetLimit.
  bool insert(const Fingerprint& fingerprint, std::uint64_t offset);

  std::size_t size() const { return count_; }

 private:
  // The first slot to look in for a fingerprint with this tag (or stored in
  // this slot).
  std::size_t homeOf(std::uint64_t slotOrTag) const;
  std::size_t firstFreeFrom(std::size_t at) const;
  void grow();

  std::size_t count_ = 0;
  std::vector<std::uint64_t> slots_;  // a power of two of them; 0 is empty
};

}  // namespace drovane
