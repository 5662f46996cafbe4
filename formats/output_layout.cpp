#include "formats/output_layout.h"

namespace drovane {

bool isFailure(const LinkReport& report, const OutputLayout& layout) {
  if (layout.form == OutputForm::Csv && report.outcome == Outcome::EmptyInput) return false;
  return report.outcome != Outcome::Converted;
}

RecordVerdict verdictOfOutcome(std::string_view name, const OutputLayout& layout) {
  for (Outcome outcome : {Outcome::Converted, Outcome::EmptyInput, Outcome::Failed}) {
    LinkReport report;
    report.outcome = outcome;
    if (outcomeName(outcome) == name) return isFailure(report, layout) ? RecordVerdict::Failure : RecordVerdict::Success;
  }
  return RecordVerdict::Mismatch;
}

}  // namespace drovane
