// The results of the links a run has converted, kept in a temporary file
// that the system deletes once the run closes it, and found again by their
// link's fingerprint. Only what every repeat shares is kept (outcome,
// converted link, reason, status); each line has its own input, attempts
// and repeat mark.
//
// Memory: the file's index, 10.7 to 21.3 bytes a result (see
// fingerprint_offsets.h); the results themselves cost disk, some 35 bytes
// beside their texts each, and what of them the system caches.
//
// Bounds: a result whose link and reason together run past LongestTexts is
// not kept, nor any once FingerprintOffsets::MaxCount are. When the file
// cannot be made, read or written, nothing more is kept or found: a repeat
// is then fetched again, as if its link were new.
//
// Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "batch/fingerprint_offsets.h"
#include "batch/link_report.h"
#include "text/fingerprint.h"

namespace drovane {

class SpilledResults {
 public:
  static constexpr std::size_t LongestTexts = 64 * 1024;

  // Keeps the report as the result of the link with this fingerprint, which
  // must not be kept yet; false when it is not kept.
  bool keep(const Fingerprint& link, const LinkReport& report);

  // The result kept for the link, with no input.
  std::optional<LinkReport> find(const Fingerprint& link);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool opened();
  std::optional<LinkReport> readAt(std::uint64_t offset, const Fingerprint& link);

  std::unique_ptr<std::FILE, Closer> file_;  // made at the first result
  bool unusable_ = false;                    // the file could not be made, read or written
  std::uint64_t end_ = 0;
  bool atEnd_ = false;  // the file stands at end_, where the next result goes
  FingerprintOffsets offsets_;
};

}  // namespace drovane
