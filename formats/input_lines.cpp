#include "formats/input_lines.h"

#include <algorithm>
#include <string_view>

#include "text/byte_order_mark.h"

namespace drovane {
namespace {

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

LineReader::LineReader(std::istream& in) : in_(in) {}

std::optional<InputLine> LineReader::next() {
  while (std::optional<InputLine> line = readLine()) {
    if (line->tooLong || !isBlankLine(line->text)) return line;
  }
  return std::nullopt;
}

std::optional<InputLine> LineReader::readLine() {
  using Traits = std::streambuf::traits_type;
  InputLine line;
  bool sawAnything = false;
  for (int c = in_.nextByte(); c != Traits::eof(); c = in_.nextByte()) {
    sawAnything = true;
    if (c == '\n') break;
    // One byte over the limit is kept so that a CR before the LF still fits.
    if (line.text.size() <= MaxLineBytes) {
      line.text.push_back(Traits::to_char_type(c));
      skipByteOrderMark(line.text);
    } else {
      line.tooLong = true;
    }
  }
  atStreamStart_ = false;
  // A line a failed read cut off may be a link cut short: it is not taken.
  if (!sawAnything || !in_.error().empty()) return std::nullopt;
  if (line.text.ends_with('\r')) line.text.pop_back();
  if (line.text.size() > MaxLineBytes) line.tooLong = true;
  if (line.tooLong) line.text.resize(std::min(line.text.size(), TooLongPrefixBytes));
  return line;
}

// Checked as the mark's bytes arrive, so that the mark never counts towards
// the line's length limit.
void LineReader::skipByteOrderMark(std::string& text) {
  if (!atStreamStart_ || text.size() < Utf8ByteOrderMark.size()) return;
  if (text == Utf8ByteOrderMark) text.clear();
  atStreamStart_ = false;
}

}  // namespace drovane
