// A link report as one line of JSON, for scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "formats/output_layout.h"

namespace drovane {

// {"input":..., "outcome":"converted"|"empty_input"|"failed", "link":..., "code":..., "reason":...,
// "status":..., "attempts":...} with null for a link, code or reason that is absent and for a status of 0, and no
// line end. A password in the input is shown as ***. Bytes that are not UTF-8 (such as GBK) are replaced by U+FFFD so
// that the line is always valid JSON.
std::string jsonLine(const LinkReport& report);

// Whether a line read back (without its line end) is jsonLine's for this
// input, and how it counts: JSON that begins as jsonLine begins it, with
// the input and then the outcome (bytes that are not UTF-8 replaced).
// Checked without building the object, since a resume reads every kept line.
RecordVerdict judgeJsonLine(std::string_view line, const InputLine& input, const OutputLayout& layout);

// The result a line judged as jsonLine's reports (outcome, link, reason and
// status, with no input), or nothing when it is not such a line.
std::optional<LinkReport> resultInJsonLine(std::string_view line);

}  // namespace drovane
