// The records a run writes, one per input link, in one of three forms: the
// converted link alone (an empty line for a failure), a JSON object per
// line (see json_line.h), or CSV: the input's header followed by the result
// columns, then each input record's fields followed by its results.
#pragma once

#include <any>
#include <array>
#include <string>
#include <string_view>

#include "formats/csv_records.h"
#include "batch/link_report.h"

namespace drovane {

enum class OutputForm { Plain, Json, Csv };

struct OutputLayout {
  OutputForm form = OutputForm::Plain;
  bool attemptsColumn = false;  // CSV only: an attempts column after the others
};

// The CSV result columns, in order; "attempts" follows them when asked for.
inline constexpr std::array<std::string_view, 4> CsvResultColumns{"converted", "outcome", "reason", "status"};
inline constexpr std::string_view CsvAttemptsColumn = "attempts";

std::size_t csvResultColumnCount(const OutputLayout& layout);

// The CSV output's first line, with its line end.
std::string csvHeaderLine(const CsvRecord& inputHeader, const OutputLayout& layout);

// Whether the report counts as a failure: any that did not convert, but
// for a CSV record that has no link.
bool isFailure(const LinkReport& report, const OutputLayout& layout);

// The CSV record a link of CSV input came with (see csv_links.h); an empty
// one for any other payload.
const CsvRecord& csvRecordOf(const std::any& payload);

// The record for one report, with its line end. For CSV the input record
// that came with the link as its payload comes first.
std::string outputRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout);

}  // namespace drovane
