// Passes the body of the answer a fetch ends with to its receiver, as the
// HTTP client hands over header lines and body bytes. Kept apart from the
// clients so that the rules can be tested without a network:
// - every status line starts a new answer, so after redirects and
//   authentication rounds only the last answer's body counts;
// - the body is capped; bytes beyond the cap are dropped and the transfer
//   is to be ended;
// - the transfer is to be ended as soon as the receiver wants no more;
// - the answer's Content-Length tells when the body arrived short, but never
//   cuts the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/body_receiver.h"

namespace drovane {

class BodyRelay {
 public:
  BodyRelay(BodyReceiver& receiver, std::size_t cap) : receiver_(receiver), cap_(cap) {}

  // One header line as received, its line end included.
  void onHeaderLine(std::string_view line);

  // Passes bytes on up to the cap; false once the transfer should stop: the
  // cap has been passed or the receiver wants no more.
  bool onBodyBytes(std::string_view bytes);

  bool capReached() const { return capReached_; }
  // True once the receiver has wanted no more.
  bool stoppedEarly() const { return stoppedEarly_; }
  // True once the last answer's head has ended with its blank line. A
  // server that hangs up inside the head gave no answer, whatever the HTTP
  // client makes of it.
  bool headEnded() const { return headEnded_; }
  // True when the last answer announced more bytes than arrived.
  bool arrivedShort() const;

 private:
  void startAnswer();

  BodyReceiver& receiver_;
  std::size_t cap_;
  std::uint64_t received_ = 0;  // body bytes of the last answer passed on
  bool sawContentLength_ = false;
  std::string contentLength_;  // at most ContentLengthTextLimit bytes of it
  bool headEnded_ = false;
  bool capReached_ = false;
  bool stoppedEarly_ = false;
};

}  // namespace drovane
