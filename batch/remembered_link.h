// A link a batch remembers and, once its first occurrence is converted, what
// that conversion reported, kept in one allocation: the link's text followed
// by the report's converted link, reason and peer. Only what every repeat
// shares is kept (outcome, link, reason, code, peer, status); each line has its own input,
// attempts and repeat mark. Thousands are remembered at once, so each costs
// little more than its text: a full report with a future to wait on took
// some 850 bytes a link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "batch/link_report.h"

namespace drovane {

class RememberedLink {
 public:
  explicit RememberedLink(std::string_view link) : text_(link), linkSize_(static_cast<std::uint32_t>(link.size())) {}

  std::string_view link() const { return std::string_view(text_).substr(0, linkSize_); }
  bool settled() const { return settled_; }
  // Keeps what the report says; called once.
  void settle(const LinkReport& report);
  // The kept report, with no input; only once settled.
  LinkReport report() const;

 private:
  std::string text_;
  std::uint32_t linkSize_;
  std::uint32_t convertedSize_ = 0;
  std::uint32_t reasonSize_ = 0;
  long status_ = 0;
  Outcome outcome_ = Outcome::Failed;
  ReasonCode code_ = ReasonCode::None;
  bool settled_ = false;
};

}  // namespace drovane
