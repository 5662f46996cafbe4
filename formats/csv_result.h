// CSV output: the input's header followed by the result columns' names,
// then each input record's fields followed by its link's results. The
// columns come from one table, so that the header, the records and their
// reading back on a resume cannot disagree.
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>

#include "batch/link_report.h"
#include "formats/csv_records.h"
#include "formats/output_layout.h"

namespace drovane {

// converted, code (the extraction code), outcome, reason, status, and
// attempts when the layout asks.
std::size_t csvResultColumnCount(const OutputLayout& layout);

// The CSV output's first line, with its line end.
std::string csvHeaderLine(const CsvRecord& inputHeader, const OutputLayout& layout);

// The first line that the tool wrote before results had a code column, so
// that a resume can say why it refuses such a file.
std::string csvHeaderLineWithoutCodes(const CsvRecord& inputHeader, const OutputLayout& layout);

// The CSV record a link of CSV input came with (see csv_links.h); an empty
// one for any other payload.
const CsvRecord& csvRecordOf(const std::any& payload);

// The record for one report, with its line end: the input record that came
// with the link as its payload, then the results.
std::string csvResultRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout);

// Whether a record read back is the output of the input record in
// `payload`, and how it counts.
RecordVerdict judgeCsvRecord(const CsvRecord& record, const std::any& payload, const OutputLayout& layout);

// The result a record judged as the output of the input record in
// `payload` reports (outcome, converted link, reason and status, with no
// input), or nothing when its outcome is none of this tool's.
std::optional<LinkReport> resultInCsvRecord(const CsvRecord& record, const std::any& payload);

}  // namespace drovane
