// findText as a search that can be carried on over a longer and longer part
// of the same text. A large page can so be looked through part by part for
// several needles, and for where its text ends, each part while it is still
// in the processor's cache, instead of in one pass over the whole page per
// needle.
#pragma once

#include <string_view>

namespace drovane {

class TextSearch {
 public:
  // The needle is viewed, not copied: it must outlive the search.
  explicit TextSearch(std::string_view needle) : needle_(needle) {}

  // findText(text.substr(0, length), needle), taking up where the previous
  // call stopped. Every call must pass the same text and a length no smaller
  // than before. Once a match is found, later calls return it without
  // looking further; -1 means none lies within the first length bytes.
  int findWithin(std::string_view text, std::size_t length);

 private:
  std::string_view needle_;
  std::size_t boundary_ = 0;  // a known character start at or before the next candidate
  std::size_t from_ = 0;      // where the next candidate may start
  int found_ = -1;
};

}  // namespace drovane
