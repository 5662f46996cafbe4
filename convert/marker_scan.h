// Reads the values after a page's markers from the page's bytes as they
// arrive, chunk by chunk, keeping only what the reading needs: whether the
// next byte starts a character, the last few bytes (where a marker may lie
// across two chunks), each marker's first occurrence and the values still
// open. It gives what the page's text as a whole would give (see
// page_markers.h) wherever the chunks end: inside a two-byte character, a
// marker or a value.
//
// It also tells when the rest of the page can no longer change what a
// conversion makes of it, so that the fetch can stop. The reads are judged in
// their order, as a conversion takes them: the page is settled once each read
// is settled and has a value, up to the first settled read that fails. A
// read is settled when its marker's first occurrence lies within the page's
// first ten bytes (it fails), when a byte outside the value's class has
// followed its value (it fails when the value is empty), or when its value
// has grown past LongestMarkerValue bytes (it fails; no more of the value is
// read or kept, so a page of any length is read in bounded memory). The
// whole page is settled when its text ends at a zero byte. A value that
// reaches the last byte received is still open: more of it may follow.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "convert/page_markers.h"
#include "net/body_receiver.h"

namespace drovane {

class MarkerScan : public BodyReceiver {
 public:
  // The markers are viewed, not copied: they must outlive the scan.
  explicit MarkerScan(std::initializer_list<MarkerRead> reads);

  // The next bytes of the page; false once the page is settled, when the
  // bytes are not looked at.
  bool receive(std::string_view bytes) override;
  // Forgets every byte received: a new page starts.
  void restart() override;

  // Each read's value in the text of the bytes received, in the order of
  // the reads, as the whole of that text gives it.
  std::vector<MarkerValue> values() const;
  // The room taken by the reads' values and by the tail kept for a marker
  // across chunks: bounded by LongestMarkerValue and the markers' lengths,
  // whatever was received.
  std::size_t bytesHeld() const;

 private:
  enum class Stage { Looking, TooEarly, InValue, Complete, TooLong };
  struct Read {
    MarkerRead what;
    Stage stage = Stage::Looking;
    std::uint64_t valueStart = 0;  // 0-based offset in the text
    Text value;
  };

  bool settled() const;
  void takeText(std::string_view text);
  void findMarker(Read& read, std::string_view text);
  void foundAt(Read& read, std::uint64_t offset);
  void extendValue(Read& read, std::string_view text);
  void keepTail(std::string_view text);

  std::vector<Read> reads_;
  std::size_t longestMarker_ = 0;
  std::uint64_t received_ = 0;  // bytes of text taken so far
  bool nextStartsCharacter_ = true;
  bool textEnded_ = false;
  // The last bytes of text, fewer than the longest marker, beginning where a
  // character begins: a marker that starts there ends in a later chunk.
  std::string tail_;
};

}  // namespace drovane
