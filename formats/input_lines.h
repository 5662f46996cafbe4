// Links read from a stream, one per line, with bounded memory: a line is
// never held beyond a fixed length, however long it runs. A UTF-8 byte-order
// mark at the very start of the stream, as some editors save one, is skipped.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "batch/input_line.h"
#include "formats/checked_input.h"

namespace drovane {

class LineReader {
 public:
  static constexpr std::size_t MaxLineBytes = MaxInputLineBytes;
  // How much of an over-long line is kept, to name it in messages.
  static constexpr std::size_t TooLongPrefixBytes = 60;

  explicit LineReader(std::istream& in);

  // The next line that is not blank (only spaces and tabs), or nothing at the
  // end of the stream. A last line without a line end counts.
  std::optional<InputLine> next();

  // Why reading the stream failed; empty while it did not.
  const std::string& error() const { return in_.error(); }

 private:
  std::optional<InputLine> readLine();

  // Drops a byte-order mark that the first line starts with.
  void skipByteOrderMark(std::string& text);

  CheckedInput in_;
  bool atStreamStart_ = true;
};

}  // namespace drovane
