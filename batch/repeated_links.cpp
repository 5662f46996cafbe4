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
  if (!seen_.insert(*link)) {
    line.repeat = true;
    return;
  }
  // Past the bound of the links seen a link met again is new again, and may
  // be in flight twice: the first to claim it sets its result.
  pending_.try_emplace(std::string(*link), std::make_shared<FirstResult>());
}

void RepeatedLinks::rememberDone(const InputLine& line, const LinkReport& report) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return;
  std::lock_guard lock(mutex_);
  if (seen_.insert(*link)) settled_.keep(fingerprintOf(*link), report);
}

LinkReport RepeatedLinks::reportFor(const InputLine& line, const std::function<LinkReport()>& convert) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return convert();
  if (line.repeat) return repeatOf(*link, line, convert);
  const std::shared_ptr<FirstResult> first = claim(*link);
  return first ? convertFirst(*link, first, convert) : convert();
}

std::shared_ptr<RepeatedLinks::FirstResult> RepeatedLinks::claim(std::string_view link) {
  std::lock_guard lock(mutex_);
  const auto found = pending_.find(std::string(link));
  if (found == pending_.end() || found->second->claimed) return nullptr;
  found->second->claimed = true;
  return found->second;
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

// The repeats that wait hold the first result themselves; the later ones
// read it from the file.
void RepeatedLinks::settle(std::string_view link, const std::shared_ptr<FirstResult>& first,
                           const LinkReport& report) {
  std::lock_guard lock(mutex_);
  settled_.keep(fingerprintOf(link), report);
  const auto found = pending_.find(std::string(link));
  if (found != pending_.end() && found->second == first) pending_.erase(found);
}

// A repeat whose first result was not kept (the file failed, or the result
// was too long) is fetched again.
LinkReport RepeatedLinks::repeatOf(std::string_view link, const InputLine& line,
                                   const std::function<LinkReport()>& convert) {
  std::unique_lock lock(mutex_);
  const auto found = pending_.find(std::string(link));
  if (found != pending_.end()) {
    const std::shared_ptr<FirstResult> first = found->second;
    lock.unlock();
    return asRepeat(first->report.get(), line);
  }
  std::optional<LinkReport> kept = settled_.find(fingerprintOf(link));
  lock.unlock();
  return kept ? asRepeat(std::move(*kept), line) : convert();
}

}  // namespace drovane
