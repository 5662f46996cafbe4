#include "batch/repeated_links.h"

#include <exception>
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

}  // namespace

void RepeatedLinks::note(InputLine& line) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return;
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(std::string(*link));
  if (found != entries_.end()) {
    recency_.splice(recency_.begin(), recency_, found->second.recency);
    line.repeat = true;
    return;
  }
  recency_.emplace_front(*link);
  entries_.emplace(*link, Entry{recency_.begin(), std::make_shared<FirstResult>()});
  if (entries_.size() > remembered_) forgetOldest();
}

void RepeatedLinks::forgetOldest() {
  entries_.erase(recency_.back());
  recency_.pop_back();
}

std::shared_ptr<RepeatedLinks::FirstResult> RepeatedLinks::resultOf(std::string_view link) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(std::string(link));
  return found == entries_.end() ? nullptr : found->second.result;
}

LinkReport RepeatedLinks::reportFor(const InputLine& line, const std::function<LinkReport()>& convert) {
  const std::optional<std::string_view> link = rememberedLink(line);
  // Lines are converted within a few of the one being written, far fewer
  // than are remembered, so a link is still there while its lines convert.
  const std::shared_ptr<FirstResult> first = link ? resultOf(*link) : nullptr;
  if (!first) return convert();
  if (!line.repeat) {
    LinkReport report;
    try {
      report = convert();
    } catch (...) {
      first->promise.set_exception(std::current_exception());  // its repeats must not wait for ever
      throw;
    }
    LinkReport kept = report;
    kept.input.clear();  // each line names its own input
    first->promise.set_value(std::move(kept));
    return report;
  }
  LinkReport report = first->report.get();
  report.input = line.text;
  report.attempts = 0;
  report.repeat = true;
  return report;
}

}  // namespace drovane
