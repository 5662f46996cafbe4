// The records a run writes, one per input link, in one of three forms: the
// converted link alone, or with its extraction code when the layout asks
// (an empty line for a failure either way), a JSON object per
// line (see json_line.h), or CSV (see csv_result.h).
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "batch/link_report.h"
#include "formats/csv_result.h"
#include "formats/output_layout.h"

namespace drovane {

// The record for one report, with its line end. For CSV the input record
// that came with the link as its payload comes first.
std::string outputRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout);

// Whether a plain line read back (without its line end) can be a record of
// this tool, and how it counts: a converted link (with or without its
// code, so that either kind of file resumes), or nothing for a failure.
RecordVerdict judgePlainLine(std::string_view line);

// The result a plain line judged as this tool's reports: its converted link
// (a plain line holds no status), or nothing for a failure, whose reason
// it does not hold.
std::optional<LinkReport> resultInPlainLine(std::string_view line);

}  // namespace drovane
