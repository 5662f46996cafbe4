#include "batch/convert_link.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "convert/failure_reason.h"
#include "convert/link_direction.h"
#include "convert/link_forms.h"
#include "convert/conversions.h"

namespace drovane {
namespace {

// A fetch that ended before anything was sent: the link could not be sent,
// or the client could not be started.
bool sentNothing(const FetchOutcome& outcome) {
  switch (outcome.failure) {
    case FetchFailure::EmptyLink:
    case FetchFailure::InvalidLink:
    case FetchFailure::ClientUnavailable: return true;
    case FetchFailure::UnsupportedScheme: return outcome.details.peer.empty();  // not a redirect's target
    default: return false;
  }
}

std::optional<Direction> chooseDirection(std::string_view input, Mode mode) {
  if (mode == Mode::ShortToLong) return Direction::ShortToLong;
  if (mode == Mode::LongToShort) return Direction::LongToShort;
  return directionOfLink(input);
}

LinkReport failedReport(std::string input, std::string reason, ReasonCode code) {
  LinkReport report{std::move(input), Outcome::Failed, {}, std::move(reason), 0, 0};
  report.code = code;
  return report;
}

// Blank input: there is no page to fetch, and no form to judge.
LinkReport emptyInputReport(std::string input) {
  LinkReport report{std::move(input), Outcome::EmptyInput, {}, describeEmptyInput(), 0, 0};
  report.code = ReasonCode::EmptyInput;
  return report;
}

// A page that came but lacked the markers sought, for a link of the other
// form than the command converts: then the link, not the page, is at fault.
bool isWrongDirection(const Failed& failed, std::string_view input, Direction direction) {
  if (failed.cause == FailureCause::FetchFailed) return false;
  const std::optional<Direction> linkForm = directionOfLink(input);
  return linkForm && *linkForm != direction;
}

ReasonCode wrongDirectionCode(Direction linkForm) {
  return linkForm == Direction::ShortToLong ? ReasonCode::ShortLinkGivenAsLong : ReasonCode::LongLinkGivenAsShort;
}

LinkReport conversionFailedReport(std::string input, const Failed& failed, Direction direction, long status) {
  LinkReport report{std::move(input), Outcome::Failed, {}, {}, status};
  if (isWrongDirection(failed, report.input, direction)) {
    const Direction linkForm = *directionOfLink(report.input);
    report.reason = describeWrongDirection(linkForm);
    report.code = wrongDirectionCode(linkForm);
    return report;
  }
  report.reason = describeFailure(failed);
  report.code = reasonCodeOf(failed);
  if (failed.cause == FailureCause::FetchFailed) report.peer = failed.fetchDetails.peer;
  return report;
}

LinkReport reportFor(std::string input, Direction direction, ConversionResult result, long status) {
  return std::visit(
      [&](auto&& outcome) -> LinkReport {
        using Kind = std::decay_t<decltype(outcome)>;
        if constexpr (std::is_same_v<Kind, EmptyInput>) {
          return emptyInputReport(std::move(input));
        } else if constexpr (std::is_same_v<Kind, Failed>) {
          return conversionFailedReport(std::move(input), outcome, direction, status);
        } else {
          return {std::move(input), Outcome::Converted, std::move(outcome.link), {}, status};
        }
      },
      std::move(result));
}

// The report of a line that fails before any fetch, or the direction to
// convert it in.
std::variant<LinkAttempt, Direction> judgeLine(const InputLine& line, Mode mode) {
  if (line.tooLong) {
    return LinkAttempt{failedReport(line.text, describeTooLongLine(MaxInputLineBytes), ReasonCode::LineTooLong), {}};
  }
  if (!line.unreadable.empty()) {
    return LinkAttempt{failedReport(line.text, line.unreadable, ReasonCode::UnreadableInput), {}};
  }
  if (isBlankInput(line.text)) return LinkAttempt{emptyInputReport(line.text), {}};
  const std::optional<Direction> direction = chooseDirection(line.text, mode);
  if (!direction) {
    return LinkAttempt{failedReport(line.text, describeUnknownDirection(), ReasonCode::UnknownDirection), {}};
  }
  return *direction;
}

// The attempt's report from its result; `attempts` 1 when a request went
// out.
LinkAttempt attemptOf(std::string input, Direction direction, ConversionResult result, long status, bool sent) {
  std::optional<Failed> failed;
  if (const Failed* failure = std::get_if<Failed>(&result)) failed = *failure;
  LinkReport report = reportFor(std::move(input), direction, std::move(result), status);
  report.attempts = sent ? 1 : 0;
  return {std::move(report), std::move(failed)};
}

// What an attempt keeps while its page is fetched: the scan must live until
// the fetch is done.
struct PageAttempt {
  PageAttempt(std::string input, Direction direction) : input(std::move(input)), direction(direction), conversion(direction) {}
  std::string input;
  Direction direction;
  PageConversion conversion;
};

}  // namespace

void startAttempt(const InputLine& line, Mode mode, FetchLoop& loop, AttemptDone done) {
  std::variant<LinkAttempt, Direction> judged = judgeLine(line, mode);
  if (LinkAttempt* settled = std::get_if<LinkAttempt>(&judged)) {
    loop.post([done = std::move(done), attempt = std::move(*settled)]() mutable { done(std::move(attempt)); });
    return;
  }
  auto page = std::make_shared<PageAttempt>(line.text, std::get<Direction>(judged));
  loop.startFetch(linkToFetch(line.text), page->conversion.scan(), [page, done = std::move(done)](FetchOutcome outcome) {
    ConversionResult result = page->conversion.resultOf(outcome);
    done(attemptOf(std::move(page->input), page->direction, std::move(result), outcome.status, !sentNothing(outcome)));
  });
}

}  // namespace drovane
