#include "net/body_collector.h"

#include <algorithm>
#include <optional>

#include "net/content_length.h"

namespace drovane {
namespace {

constexpr std::string_view ContentLengthName = "content-length:";

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

std::string_view trimmedValue(std::string_view value) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  return value;
}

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
  } else if (startsWithIgnoringCase(line, ContentLengthName)) {
    const std::string_view value = trimmedValue(line.substr(ContentLengthName.size()));
    sawContentLength_ = true;
    contentLength_ = value.substr(0, ContentLengthTextLimit);
  }
}

bool BodyCollector::onBodyBytes(std::string_view bytes) {
  if (!reserved_) {
    const std::optional<std::string_view> header =
        sawContentLength_ ? std::optional<std::string_view>(contentLength_) : std::nullopt;
    body_.reserve(std::min(firstChunkSize(header), cap_));
    reserved_ = true;
  }
  const std::size_t room = cap_ - body_.size();
  body_.append(bytes.substr(0, room));
  if (bytes.size() > room) capReached_ = true;
  return !capReached_;
}

bool BodyCollector::arrivedShort() const {
  if (!sawContentLength_) return false;
  const std::optional<std::uint64_t> announced = announcedLength(std::string_view(contentLength_));
  return announced && body_.size() < *announced;
}

}  // namespace drovane
