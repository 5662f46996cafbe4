#include "convert/marker_scan.h"

#include <algorithm>

namespace drovane {
namespace {

// A marker that starts within the first ten bytes of a page does not count:
// the service's pages never begin with one, so such a hit is not a real page.
constexpr std::uint64_t LowestMarkerOffset = 10;

// A large chunk is taken in slices small enough to stay in the processor's
// second-level cache while the zero byte and each marker are looked for in
// them.
constexpr std::size_t ScanSlice = std::size_t{256} << 10;

// Whether the byte at `at` in bytes starts a character, given whether the
// first byte does. The byte after any byte 00-7F starts a character (that
// byte ends one, as a one-byte character or as the second byte of a pair);
// every byte after it up to `at` is 80-FF and so leads a pair.
bool startsCharacterAt(std::string_view bytes, std::size_t at, bool firstStarts) {
  for (std::size_t i = at; i > 0; --i) {
    if (static_cast<unsigned char>(bytes[i - 1]) < 0x80) return (at - i) % 2 == 0;
  }
  return (at % 2 == 0) == firstStarts;
}

}  // namespace

MarkerScan::MarkerScan(std::initializer_list<MarkerRead> reads) {
  for (const MarkerRead& read : reads) {
    reads_.push_back(Read{read, Stage::Looking, 0, {}});
    longestMarker_ = std::max(longestMarker_, read.marker.size());
  }
}

void MarkerScan::restart() {
  for (Read& read : reads_) read = Read{read.what, Stage::Looking, 0, {}};
  received_ = 0;
  nextStartsCharacter_ = true;
  textEnded_ = false;
  tail_.clear();
}

bool MarkerScan::receive(std::string_view bytes) {
  while (!bytes.empty() && !settled()) {
    std::string_view slice = bytes.substr(0, ScanSlice);
    bytes.remove_prefix(slice.size());
    const std::size_t zero = slice.find('\0');
    takeText(slice.substr(0, zero));
    textEnded_ = zero != std::string_view::npos;
  }
  return !settled();
}

bool MarkerScan::settled() const {
  if (textEnded_) return true;
  for (const Read& read : reads_) {
    if (read.stage == Stage::TooEarly || read.stage == Stage::TooLong) return true;
    if (read.stage != Stage::Complete) return false;
    if (read.value.empty()) return true;
  }
  return true;
}

void MarkerScan::takeText(std::string_view text) {
  for (Read& read : reads_) {
    if (read.stage == Stage::Looking) findMarker(read, text);
    if (read.stage == Stage::InValue) extendValue(read, text);
  }
  keepTail(text);
  nextStartsCharacter_ = startsCharacterAt(text, text.size(), nextStartsCharacter_);
  received_ += text.size();
}

void MarkerScan::findMarker(Read& read, std::string_view text) {
  const std::string_view marker = read.what.marker;
  if (!tail_.empty()) {
    // A first occurrence that starts in the tail ends in this text.
    const std::string joint = tail_ + std::string(text.substr(0, marker.size() - 1));
    const int at = findText(joint, marker);
    if (at != -1 && static_cast<std::size_t>(at - 1) < tail_.size()) {
      foundAt(read, received_ - tail_.size() + static_cast<std::uint64_t>(at - 1));
      return;
    }
  }
  // A text whose first byte ends a character is searched from its second.
  const std::size_t skip = nextStartsCharacter_ ? 0 : 1;
  if (text.size() <= skip) return;
  const int at = findText(text.substr(skip), marker);
  if (at != -1) foundAt(read, received_ + skip + static_cast<std::uint64_t>(at - 1));
}

void MarkerScan::foundAt(Read& read, std::uint64_t offset) {
  if (offset < LowestMarkerOffset) {
    read.stage = Stage::TooEarly;
  } else {
    read.stage = Stage::InValue;
    read.valueStart = offset + read.what.marker.size();
  }
}

void MarkerScan::extendValue(Read& read, std::string_view text) {
  const std::uint64_t next = read.valueStart + read.value.size();
  if (next >= received_ + text.size()) return;  // the value starts after this text
  const auto from = static_cast<std::size_t>(next - received_);
  // One byte past the bound tells a value that is too long; no more is looked at.
  const std::string_view room = text.substr(from, LongestMarkerValue - read.value.size() + 1);
  const auto run = static_cast<std::size_t>(scanRun(room, 1, read.what.charClass));
  if (read.value.size() + run > LongestMarkerValue) {
    read.stage = Stage::TooLong;
    read.value.clear();
    return;
  }
  read.value.append(room.substr(0, run));
  if (from + run < text.size()) read.stage = Stage::Complete;
}

void MarkerScan::keepTail(std::string_view text) {
  const std::size_t keep = longestMarker_ - 1;
  if (text.size() >= keep) {
    std::size_t from = text.size() - keep;
    if (!startsCharacterAt(text, from, nextStartsCharacter_)) ++from;
    tail_.assign(text.substr(from));
    return;
  }
  const bool firstStarts = tail_.empty() ? nextStartsCharacter_ : true;
  tail_.append(text);
  std::size_t from = tail_.size() > keep ? tail_.size() - keep : 0;
  if (!startsCharacterAt(tail_, from, firstStarts)) ++from;
  tail_.erase(0, from);
}

std::vector<MarkerValue> MarkerScan::values() const {
  std::vector<MarkerValue> values;
  for (const Read& read : reads_) {
    const bool tooLong = read.stage == Stage::TooLong;
    const bool found = tooLong || read.stage == Stage::InValue || read.stage == Stage::Complete;
    values.push_back(MarkerValue{found, read.value, tooLong});
  }
  return values;
}

std::size_t MarkerScan::bytesHeld() const {
  std::size_t held = tail_.capacity();
  for (const Read& read : reads_) held += read.value.capacity();
  return held;
}

}  // namespace drovane
