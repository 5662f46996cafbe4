#include "batch/repeated_links.h"

#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace drovane {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view Spaces = " \t\r\n\f\v";
  const std::size_t start = text.find_first_not_of(Spaces);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(Spaces) - start + 1);
}

// Blank lines, over-long ones and those cut short when read are converted
// each time: they fail at once, without a fetch.
std::optional<std::string_view> rememberedLink(const InputLine& line) {
  const std::string_view link = trimmed(line.text);
  if (line.tooLong || link.empty() || link.size() > RepeatedLinks::LongestRemembered) return std::nullopt;
  return link;
}

LinkReport asRepeat(LinkReport report, const InputLine& line) {
  report.input = line.text;
  report.attempts = 0;
  report.repeat = true;
  return report;
}

}  // namespace

void RepeatedLinks::note(InputLine& line) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return;
  std::lock_guard lock(mutex_);
  const auto found = index_.find(*link);
  if (found != index_.end()) {
    recency_.splice(recency_.begin(), recency_, *found);
    line.repeat = true;
    return;
  }
  recency_.emplace_front(*link);
  index_.insert(recency_.begin());
  if (index_.size() > remembered_) forgetOldest();
}

void RepeatedLinks::forgetOldest() {
  index_.erase(std::prev(recency_.end()));
  recency_.pop_back();
}

LinkReport RepeatedLinks::reportFor(const InputLine& line, const std::function<LinkReport()>& convert) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return convert();
  if (line.repeat) return repeatOf(*link, line, convert);
  const std::shared_ptr<FirstResult> first = claim(*link);
  return first ? convertFirst(*link, first, convert) : convert();
}

// Only the first line to claim a link's result sets it: a link forgotten
// between a line's note and its conversion is remembered anew by a later
// line, which is no repeat either.
std::shared_ptr<RepeatedLinks::FirstResult> RepeatedLinks::claim(std::string_view link) {
  std::lock_guard lock(mutex_);
  const auto found = index_.find(link);
  if (found == index_.end()) return nullptr;
  const std::shared_ptr<FirstResult>& first = (*found)->pending;
  if (!first || first->claimed) return nullptr;
  first->claimed = true;
  return first;
}

LinkReport RepeatedLinks::convertFirst(std::string_view link, const std::shared_ptr<FirstResult>& first,
                                       const std::function<LinkReport()>& convert) {
  LinkReport report;
  try {
    report = convert();
  } catch (...) {
    first->promise.set_exception(std::current_exception());  // its repeats must not wait for ever
    throw;
  }
  first->promise.set_value(report);
  settle(link, first, report);
  return report;
}

// The waiting repeats hold the first result themselves; the entry keeps only
// the compact copy.
void RepeatedLinks::settle(std::string_view link, const std::shared_ptr<FirstResult>& first,
                           const LinkReport& report) {
  std::lock_guard lock(mutex_);
  const auto found = index_.find(link);
  if (found == index_.end() || (*found)->pending != first) return;
  (*found)->remembered.settle(report);
  (*found)->pending.reset();
}

// Lines are converted within a few of the one being written, far fewer than
// are remembered, so a link is still there while its lines convert; one
// forgotten all the same is fetched again.
LinkReport RepeatedLinks::repeatOf(std::string_view link, const InputLine& line,
                                   const std::function<LinkReport()>& convert) {
  std::unique_lock lock(mutex_);
  const auto found = index_.find(link);
  if (found == index_.end()) {
    lock.unlock();
    return convert();
  }
  if ((*found)->remembered.settled()) return asRepeat((*found)->remembered.report(), line);
  const std::shared_ptr<FirstResult> first = (*found)->pending;
  lock.unlock();
  return asRepeat(first->report.get(), line);
}

}  // namespace drovane
