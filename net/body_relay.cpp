/*
 * Relays the body of the last answer to a BodyReceiver. Each status line resets the answer and
 * header lines record Content-Length. Body bytes are clipped to the cap. Once the cap is passed or
 * the receiver declines, every later piece is refused, across later answers too.
 */
#include "net/body_relay.h"

#include <optional>

#include "text/ascii_text.h"
#include "net/content_length.h"

namespace drovane {
namespace {

constexpr std::string_view ContentLengthName = "content-length:";

}  // namespace

void BodyRelay::startAnswer() {
  // The receiver is told to restart only when bytes of an earlier answer reached it.
  if (received_ > 0) receiver_.restart();
  received_ = 0;
  sawContentLength_ = false;
  contentLength_.clear();
  headEnded_ = false;
}

void BodyRelay::onHeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    startAnswer();
  } else if (line == "\r\n" || line == "\n") {
    headEnded_ = true;
  } else if (startsWithIgnoringAsciiCase(line, ContentLengthName)) {
    const std::string_view value = trimAsciiBlanks(line.substr(ContentLengthName.size()));
    sawContentLength_ = true;
    contentLength_ = value.substr(0, ContentLengthTextLimit);
  }
}

bool BodyRelay::onBodyBytes(std::string_view bytes) {
  if (capReached_ || stoppedEarly_) return false;
  // received_ grows by at most room, so it never passes cap_; with cap 10, 8 received and a 5-byte
  // piece, 2 pass and capReached_ is set.
  const std::uint64_t room = cap_ - received_;
  const std::string_view passed = bytes.substr(0, room);
  received_ += passed.size();
  capReached_ = bytes.size() > room;
  // An empty piece says nothing new to the receiver.
  stoppedEarly_ = !passed.empty() && !receiver_.receive(passed);
  return !capReached_ && !stoppedEarly_;
}

bool BodyRelay::arrivedShort() const {
  if (!sawContentLength_) return false;
  const std::optional<std::uint64_t> announced = announcedLength(std::string_view(contentLength_));
  return announced && received_ < *announced;
}

}  // namespace drovane
