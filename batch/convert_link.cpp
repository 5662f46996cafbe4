#include "batch/convert_link.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "convert/failure_reason.h"
#include "convert/link_direction.h"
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

// Passes fetches through and keeps the last answer's status, so that a
// converted link's report carries it too, and whether a request went out.
class StatusRecordingFetcher : public StreamingFetcher {
 public:
  explicit StatusRecordingFetcher(PageFetcher& inner) : inner_(inner) {}

  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override {
    FetchOutcome outcome = inner_.fetchInto(url, receiver);
    status_ = outcome.status;
    sent_ = !sentNothing(outcome);
    return outcome;
  }

  long status() const { return status_; }
  bool sent() const { return sent_; }

 private:
  PageFetcher& inner_;
  long status_ = 0;
  bool sent_ = false;
};

std::optional<Direction> chooseDirection(std::string_view input, Mode mode) {
  if (mode == Mode::ShortToLong) return Direction::ShortToLong;
  if (mode == Mode::LongToShort) return Direction::LongToShort;
  // Blank input has no form to judge; either conversion reports it as empty.
  if (isEmptyText(stripAllSpaces(input))) return Direction::ShortToLong;
  return directionOfLink(input);
}

LinkReport failedReport(std::string input, std::string reason, ReasonCode code) {
  LinkReport report{std::move(input), Outcome::Failed, {}, std::move(reason), 0, 0};
  report.code = code;
  return report;
}

ConversionResult convertInDirection(std::string_view input, Direction direction, PageFetcher& fetcher) {
  return direction == Direction::ShortToLong ? convertShortToLong(input, fetcher) : convertLongToShort(input, fetcher);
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
          LinkReport report{std::move(input), Outcome::EmptyInput, {}, describeEmptyInput(), status};
          report.code = ReasonCode::EmptyInput;
          return report;
        } else if constexpr (std::is_same_v<Kind, Failed>) {
          return conversionFailedReport(std::move(input), outcome, direction, status);
        } else {
          return {std::move(input), Outcome::Converted, std::move(outcome.link), {}, status};
        }
      },
      std::move(result));
}

}  // namespace

LinkAttempt attemptLink(const InputLine& line, Mode mode, PageFetcher& fetcher) {
  if (line.tooLong) {
    return {failedReport(line.text, describeTooLongLine(MaxInputLineBytes), ReasonCode::LineTooLong), std::nullopt};
  }
  if (!line.unreadable.empty()) {
    return {failedReport(line.text, line.unreadable, ReasonCode::UnreadableInput), std::nullopt};
  }
  const std::optional<Direction> direction = chooseDirection(line.text, mode);
  if (!direction) {
    return {failedReport(line.text, describeUnknownDirection(), ReasonCode::UnknownDirection), std::nullopt};
  }
  StatusRecordingFetcher recorder(fetcher);
  ConversionResult result = convertInDirection(line.text, *direction, recorder);
  std::optional<Failed> failed;
  if (const Failed* failure = std::get_if<Failed>(&result)) failed = *failure;
  LinkReport report = reportFor(line.text, *direction, std::move(result), recorder.status());
  report.attempts = recorder.sent() ? 1 : 0;
  return {std::move(report), std::move(failed)};
}

}  // namespace drovane
