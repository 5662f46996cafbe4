// Where a fetch hands the body of its answer while it arrives, so that a
// reader can look at a page without holding it and can end the transfer as
// soon as it knows enough.
#pragma once

#include <string_view>

namespace drovane {

class BodyReceiver {
 public:
  virtual ~BodyReceiver() = default;

  // The next bytes of the body, in the order received; a chunk may end
  // anywhere. Returns false once no byte that may still follow can change
  // what the receiver makes of the body: the fetch then stops reading, closes
  // the transfer and reports no failure for it.
  virtual bool receive(std::string_view bytes) = 0;

  // A new answer starts (an HTTP client that shows the body of an answer it
  // then replaces, such as an authentication challenge): every byte received
  // so far belongs to the earlier answer and no longer counts.
  virtual void restart() = 0;
};

}  // namespace drovane
