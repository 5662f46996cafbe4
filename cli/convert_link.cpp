/*
 * Turns one input line into a LinkReport: it refuses over-long lines and links whose direction
 * cannot be told. Otherwise it runs the matching conversion through a fetcher wrapper that
 * remembers the last answer's status. reportFor maps each kind of conversion result to an outcome
 * and reason and attaches that status, which stays 0 when nothing was fetched.
 */
#include "cli/convert_link.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/failure_reason.h"
#include "cli/link_direction.h"
#include "convert/conversions.h"

namespace drovane {
namespace {

// Passes fetches through and keeps the last answer's status, so that a
// converted link's report carries it too.
class StatusRecordingFetcher : public StreamingFetcher {
 public:
  explicit StatusRecordingFetcher(PageFetcher& inner) : inner_(inner) {}

  // Each fetch overwrites status_, so after several fetches the report holds the status of the
  // last one.
  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override {
    FetchOutcome outcome = inner_.fetchInto(url, receiver);
    status_ = outcome.status;
    return outcome;
  }

  long status() const { return status_; }

 private:
  PageFetcher& inner_;
  long status_ = 0;
};

// An explicit mode wins over the link's own form; only Auto asks directionOfLink, whose nullopt
// becomes the unknown-direction report.
std::optional<Direction> chooseDirection(std::string_view input, Mode mode) {
  if (mode == Mode::ShortToLong) return Direction::ShortToLong;
  if (mode == Mode::LongToShort) return Direction::LongToShort;
  // Blank input has no form to judge; either conversion reports it as empty.
  if (isEmptyText(stripAllSpaces(input))) return Direction::ShortToLong;
  return directionOfLink(input);
}

LinkReport failedReport(std::string input, std::string reason) {
  return {std::move(input), Outcome::Failed, {}, std::move(reason), 0};
}

ConversionResult convertInDirection(std::string_view input, Direction direction, PageFetcher& fetcher) {
  return direction == Direction::ShortToLong ? convertShortToLong(input, fetcher) : convertLongToShort(input, fetcher);
}

// The else branch takes whichever alternative is neither EmptyInput nor Failed, reading its link
// as the converted one.
LinkReport reportFor(std::string input, ConversionResult result, long status) {
  return std::visit(
      [&](auto&& outcome) -> LinkReport {
        using Kind = std::decay_t<decltype(outcome)>;
        if constexpr (std::is_same_v<Kind, EmptyInput>) {
          return {std::move(input), Outcome::EmptyInput, {}, describeEmptyInput(), status};
        } else if constexpr (std::is_same_v<Kind, Failed>) {
          return {std::move(input), Outcome::Failed, {}, describeFailure(outcome), status};
        } else {
          return {std::move(input), Outcome::Converted, std::move(outcome.link), {}, status};
        }
      },
      std::move(result));
}

}  // namespace

LinkReport convertLink(const InputLine& line, Mode mode, PageFetcher& fetcher) {
  if (line.tooLong) return failedReport(line.text, describeTooLongLine());
  const std::optional<Direction> direction = chooseDirection(line.text, mode);
  if (!direction) return failedReport(line.text, describeUnknownDirection());
  // A recorder of its own per call keeps one link's status from mixing with another's when calls
  // run in parallel on a shared fetcher.
  StatusRecordingFetcher recorder(fetcher);
  ConversionResult result = convertInDirection(line.text, *direction, recorder);
  return reportFor(line.text, std::move(result), recorder.status());
}

}  // namespace drovane
