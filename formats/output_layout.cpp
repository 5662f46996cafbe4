/*
 * Decides how each outcome counts for a layout and maps outcome names back to outcomes, so records
 * read back on resume are tallied as the run would have tallied them.
 */
#include "formats/output_layout.h"

namespace drovane {

bool isFailure(const LinkReport& report, const OutputLayout& layout) {
  // A CSV record of an empty input counts as a success.
  if (layout.form == OutputForm::Csv && report.outcome == Outcome::EmptyInput) return false;
  return report.outcome != Outcome::Converted;
}

std::optional<Outcome> outcomeNamed(std::string_view name) {
  for (Outcome outcome : {Outcome::Converted, Outcome::EmptyInput, Outcome::Failed}) {
    if (outcomeName(outcome) == name) return outcome;
  }
  return std::nullopt;
}

RecordVerdict verdictOfOutcome(std::string_view name, const OutputLayout& layout) {
  const std::optional<Outcome> outcome = outcomeNamed(name);
  if (!outcome) return RecordVerdict::Mismatch;
  // A report with only its outcome set is enough, because isFailure reads nothing else of it.
  LinkReport report;
  report.outcome = *outcome;
  return isFailure(report, layout) ? RecordVerdict::Failure : RecordVerdict::Success;
}

}  // namespace drovane
