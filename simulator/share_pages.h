// The pages the simulator serves, shaped like the service's own: the short
// link's page carries the share id and user key in its script text, the long
// link's page carries the share code in its short-url field. A page can be
// padded to a wanted size with filler text so that its markers stand near
// its end, as on the service's large pages, or near its start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "simulator/sample_shares.h"

namespace drovane::simulator {

// Paragraphs of ASCII and GBK two-byte characters, one paragraph repeated.
// Any run of whole repeats ends on a character boundary, so whatever follows
// it is read as the characters it was written as.
class Filler {
 public:
  // Enough repeats to fill maxBytes; maxBytes 0 gives no filler at all.
  explicit Filler(std::size_t maxBytes);

  // The longest run of whole repeats that is not longer than bytes.
  std::string_view wholeRepeats(std::size_t bytes) const;

 private:
  std::string text_;
};

// A page in three runs, so that megabytes of filler are shared by every page
// instead of copied into each. The filler view points into a Filler, which
// must outlive the page.
struct SharePage {
  int status = 200;
  std::string head;
  std::string_view filler;
  std::string tail;

  std::size_t size() const { return head.size() + filler.size() + tail.size(); }
  std::string joined() const;
};

// Where the filler leaves a page's markers: after it, before it, or with
// half of it on either side.
enum class MarkersAt { End, Start, Middle };

// pageBytes is the size wanted; a page whose fixed text is longer keeps it
// and gets no filler.
SharePage shortLinkPage(const SampleShare& share, std::size_t pageBytes, const Filler& filler,
                        MarkersAt place = MarkersAt::End);
SharePage longLinkPage(const SampleShare& share, std::size_t pageBytes, const Filler& filler,
                       MarkersAt place = MarkersAt::End);

// The answer for a share the simulator does not know: status 404, no markers.
SharePage notFoundPage();

}  // namespace drovane::simulator
