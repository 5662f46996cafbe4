// The share links found in free text, each with its extraction code (see
// share_link_finder.h): in the text
// of each argument, where "-" stands for standard input's text, or in
// standard input's alone when no argument was given; in the order they
// stand, each once, however far apart its occurrences stand. Standard input
// is read in blocks, so its text costs bounded memory whatever its length;
// the links taken are remembered by fingerprint (see fingerprint_set.h: at
// most 43 bytes a link, for up to FingerprintSet::MaxCount links; past that
// many, a link not met before is taken each time it is met).
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "batch/input_line.h"
#include "formats/checked_input.h"
#include "formats/input_arguments.h"
#include "text/fingerprint_set.h"

namespace drovane {

class FoundLinkSource {
 public:
  static constexpr std::size_t BlockBytes = 64 * 1024;

  FoundLinkSource(std::vector<std::string> arguments, std::istream& in);

  // The next link found, or nothing when all are taken. Not thread-safe.
  std::optional<InputLine> next();

  // Why reading standard input failed; empty while it did not.
  const std::string& error() const { return input_.error(); }

 private:
  // Finds the links of the next argument, or of standard input's next
  // block; false when there is nothing more to read.
  bool findMore();
  bool readInputBlock();
  // Queues the links of text that start before `takenBefore`; returns where
  // the last one ended.
  std::size_t takeLinks(std::string_view text, std::size_t takenBefore);

  InputArguments arguments_;
  bool readingInput_ = false;
  CheckedInput input_;
  std::string window_;  // standard input's text not yet searched to its end
  std::deque<InputLine> ready_;
  FingerprintSet taken_;
};

}  // namespace drovane
