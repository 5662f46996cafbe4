// The form of a run's records, and what a record says of its link: written
// by the run, or read back from a file that a resumed run takes up.
#pragma once

#include <optional>
#include <string_view>

#include "batch/link_report.h"

namespace drovane {

enum class OutputForm { Plain, Json, Csv };

struct OutputLayout {
  OutputForm form = OutputForm::Plain;
  bool attemptsColumn = false;  // CSV only: an attempts column after the others
  bool withCode = false;        // plain only: each link followed by its extraction code (see link_with_code.h)
};

// Whether the report counts as a failure: any that did not convert, but
// for a CSV record that has no link.
bool isFailure(const LinkReport& report, const OutputLayout& layout);

// What a record read back says of the input at its place.
enum class RecordVerdict {
  Mismatch,  // it cannot be the record of that input
  Success,
  Failure,   // as isFailure counts it
};

// The outcome that outcomeName gives `name`, if any does.
std::optional<Outcome> outcomeNamed(std::string_view name);

// The verdict of a record whose outcome field reads `name`.
RecordVerdict verdictOfOutcome(std::string_view name, const OutputLayout& layout);

}  // namespace drovane
