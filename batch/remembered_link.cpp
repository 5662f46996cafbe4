/*
 * Packs a settled report's converted link, reason and peer behind the link in one string, and
 * slices them back out when the report is asked for.
 */
#include "batch/remembered_link.h"

namespace drovane {

// Only two sizes are stored, because the peer runs to the end of text_: a 20-byte link, 40-byte
// converted link, empty reason and 13-byte peer make 73 bytes.
void RememberedLink::settle(const LinkReport& report) {
  std::string text;
  text.reserve(linkSize_ + report.link.size() + report.reason.size() + report.peer.size());
  text.append(link()).append(report.link).append(report.reason).append(report.peer);
  text_ = std::move(text);
  convertedSize_ = static_cast<std::uint32_t>(report.link.size());
  reasonSize_ = static_cast<std::uint32_t>(report.reason.size());
  status_ = report.status;
  outcome_ = report.outcome;
  code_ = report.code;
  settled_ = true;
}

// Slices follow settle's layout: past the link come the converted link, then the reason, then the
// peer. The input is left empty.
LinkReport RememberedLink::report() const {
  const std::string_view kept = std::string_view(text_).substr(linkSize_);
  LinkReport report;
  report.outcome = outcome_;
  report.link = kept.substr(0, convertedSize_);
  report.reason = kept.substr(convertedSize_, reasonSize_);
  report.peer = kept.substr(convertedSize_ + reasonSize_);
  report.status = status_;
  report.code = code_;
  return report;
}

}  // namespace drovane
