// The share links found in free text (see share_link_finder.h): in the text
// of each argument, where "-" stands for standard input's text, or in
// standard input's alone when no argument was given; in the order they
// stand, each once. Standard input is read in blocks, so a text of any
// length costs bounded memory: the most recent distinct links are
// remembered, and a link met again after that many others is taken again.
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "batch/input_line.h"
#include "formats/checked_input.h"
#include "formats/input_arguments.h"

namespace drovane {

class FoundLinkSource {
 public:
  static constexpr std::size_t RememberedLinks = 10'000;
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
  void remember(const std::string& link);

  InputArguments arguments_;
  bool readingInput_ = false;
  CheckedInput input_;
  std::string window_;  // standard input's text not yet searched to its end
  std::deque<std::string> ready_;
  std::deque<std::string> recent_;  // oldest first
  std::unordered_set<std::string> remembered_;
};

}  // namespace drovane
