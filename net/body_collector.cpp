#include "net/body_collector.h"

#include <algorithm>
#include <optional>

#include "net/ascii_text.h"
#include "net/content_length.h"
#include "net/huge_pages.h"

namespace drovane {
namespace {

constexpr std::string_view ContentLengthName = "content-length:";

}  // namespace

void BodyCollector::startAnswer() {
  body_.clear();
  sawContentLength_ = false;
  contentLength_.clear();
  reserved_ = false;
  headEnded_ = false;
}

void BodyCollector::onHeaderLine(std::string_view line) {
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

std::optional<std::string_view> BodyCollector::contentLengthText() const {
  return sawContentLength_ ? std::optional<std::string_view>(contentLength_) : std::nullopt;
}

// The first room follows the chunk rule. A body that outgrows it and was
// announced longer gets room for its whole announced length (within the cap)
// in one step: doubling a 16 MiB page up from 100 KiB would copy it again
// and again, and leave it in a buffer of up to twice its size. The room is
// rounded up to whole huge pages as far as the cap allows.
void BodyCollector::makeRoomFor(std::size_t more) {
  if (!reserved_) {
    body_.reserve(std::min(firstChunkSize(contentLengthText()), cap_));
    reserved_ = true;
  }
  if (body_.size() + more <= body_.capacity()) return;
  const std::optional<std::uint64_t> announced = announcedLength(contentLengthText());
  if (announced && *announced > body_.capacity()) {
    const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(*announced, cap_));
    body_.reserve(std::min(sizeFillingHugePages(room), cap_));
    adviseHugePages(body_.data(), body_.capacity());
  }
}

bool BodyCollector::onBodyBytes(std::string_view bytes) {
  makeRoomFor(bytes.size());
  const std::size_t room = cap_ - body_.size();
  body_.append(bytes.substr(0, room));
  if (bytes.size() > room) capReached_ = true;
  return !capReached_;
}

bool BodyCollector::arrivedShort() const {
  if (!sawContentLength_) return false;
  const std::optional<std::uint64_t> announced = announcedLength(contentLengthText());
  return announced && body_.size() < *announced;
}

}  // namespace drovane
