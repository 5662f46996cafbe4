// Collects the body of the answer a fetch ends with, as the HTTP client
// hands over header lines and body bytes. Kept apart from the client so the
// rules can be tested without a network:
// - every status line starts a new answer, so after redirects and
//   authentication rounds only the last answer's body is kept;
// - the body is capped; bytes beyond the cap are dropped and the transfer
//   is to be ended;
// - the answer's Content-Length sizes the first allocation (and, once the
//   body outgrows it, the next one, within the cap) and tells when the body
//   arrived short, but never cuts the body.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

class BodyCollector {
 public:
  explicit BodyCollector(std::size_t cap) : cap_(cap) {}

  // One header line as received, its line end included.
  void onHeaderLine(std::string_view line);

  // Appends bytes up to the cap; false once the cap has been passed, when
  // the transfer should stop.
  bool onBodyBytes(std::string_view bytes);

  bool capReached() const { return capReached_; }
  // True once the last answer's head has ended with its blank line. A
  // server that hangs up inside the head gave no answer, whatever the HTTP
  // client makes of it.
  bool headEnded() const { return headEnded_; }
  // True when the last answer announced more bytes than arrived.
  bool arrivedShort() const;
  Bytes takeBody() { return std::move(body_); }

 private:
  void startAnswer();
  std::optional<std::string_view> contentLengthText() const;
  void makeRoomFor(std::size_t more);

  std::size_t cap_;
  Bytes body_;
  bool sawContentLength_ = false;
  std::string contentLength_;  // at most ContentLengthTextLimit bytes of it
  bool reserved_ = false;
  bool headEnded_ = false;
  bool capReached_ = false;
};

}  // namespace drovane
