// One input of a batch as it was read: the link's text, the extraction code
// that came with it, and what kept it from being read whole.
#pragma once

#include <cstddef>
#include <string>

namespace drovane {

// Longer inputs are no links; readers keep only a prefix of them, to name
// them in messages.
inline constexpr std::size_t MaxInputLineBytes = 64 * 1024;

struct InputLine {
  std::string text;      // the link as read, without its line end; only a prefix when tooLong
  bool tooLong = false;  // the input ran past MaxInputLineBytes and was not kept whole
  std::string unreadable{};  // why the input could not be read (a record over a reader's limits); empty when it could
  bool repeat = false;  // the link was met earlier in the run (see repeated_links.h)
  std::string extractionCode{};  // the code posted with the link (see convert/extraction_code.h); empty when none
};

}  // namespace drovane
