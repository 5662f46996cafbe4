#include "batch/repeated_links.h"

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

// A copy of the first occurrence's report, with the repeat's own input.
LinkReport asRepeat(LinkReport report) {
  report.attempts = 0;
  report.repeat = true;
  return report;
}

}  // namespace

void RepeatedLinks::note(InputLine& line) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return;
  if (!seen_.insert(*link)) {
    line.repeat = true;
    return;
  }
  // Past the bound of the links seen a link met again is new again, and may
  // be in flight twice: the first to start settles it.
  pending_.try_emplace(std::string(*link));
}

void RepeatedLinks::rememberDone(const InputLine& line, const LinkReport& report) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return;
  if (seen_.insert(*link)) settled_.keep(fingerprintOf(*link), report);
}

void RepeatedLinks::start(const InputLine& line, const Convert& convert, ReportDone done) {
  const std::optional<std::string_view> link = rememberedLink(line);
  if (!link) return convert(std::move(done));
  if (line.repeat) return startRepeat(*link, line, convert, std::move(done));
  startFirst(*link, convert, std::move(done));
}

void RepeatedLinks::startFirst(std::string_view link, const Convert& convert, ReportDone done) {
  const auto found = pending_.find(std::string(link));
  if (found == pending_.end() || found->second.claimed) return convert(std::move(done));
  found->second.claimed = true;
  convert([this, link = found->first, done = std::move(done)](LinkReport report) {
    settle(link, report);
    done(std::move(report));
  });
}

// The repeats that wait get the report now; the later ones read it from the
// file.
void RepeatedLinks::settle(const std::string& link, const LinkReport& report) {
  settled_.keep(fingerprintOf(link), report);
  auto first = pending_.extract(link);
  if (first.empty()) return;
  for (Waiting& repeat : first.mapped().repeats) {
    LinkReport copy = report;
    copy.input = std::move(repeat.input);
    repeat.done(asRepeat(std::move(copy)));
  }
}

// A repeat whose first result was not kept (the file failed, or the result
// was too long) is fetched again.
void RepeatedLinks::startRepeat(std::string_view link, const InputLine& line, const Convert& convert,
                                ReportDone done) {
  const auto found = pending_.find(std::string(link));
  if (found != pending_.end()) {
    found->second.repeats.push_back({line.text, std::move(done)});
    return;
  }
  std::optional<LinkReport> kept = settled_.find(fingerprintOf(link));
  if (!kept) return convert(std::move(done));
  kept->input = line.text;
  done(asRepeat(std::move(*kept)));
}

}  // namespace drovane
