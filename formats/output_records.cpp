/*
 * Formats one report as a record in the layout's form, and judges and parses plain lines read back
 * on resume.
 */
#include "formats/output_records.h"

#include "formats/json_line.h"
#include "formats/link_with_code.h"

namespace drovane {

namespace {

// A failure's line is empty, with or without a code to follow it.
std::string plainLine(const LinkReport& report, const OutputLayout& layout) {
  // A failure has no link, so its line is empty whether or not codes are asked for.
  if (!layout.withCode || report.link.empty()) return report.link + "\n";
  return linkWithCode(report.link, report.extractionCode) + "\n";
}

}  // namespace

std::string outputRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout) {
  switch (layout.form) {
    case OutputForm::Plain: return plainLine(report, layout);
    case OutputForm::Json: return jsonLine(report) + "\n";
    case OutputForm::Csv: return csvResultRecord(report, payload, layout);
  }
  // Reached only by a form value outside the three listed.
  return plainLine(report, layout);
}

RecordVerdict judgePlainLine(std::string_view line) {
  if (line.empty()) return RecordVerdict::Failure;
  line = linkOfLineWithCode(line);
  const bool link = (line.starts_with("http://") || line.starts_with("https://")) &&
                    line.find_first_of(" ,\"{}\r\t") == std::string_view::npos;
  return link ? RecordVerdict::Success : RecordVerdict::Mismatch;
}

std::optional<LinkReport> resultInPlainLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  // The code part is dropped and the status is 0, since a plain line holds neither.
  return LinkReport{{}, Outcome::Converted, std::string(linkOfLineWithCode(line)), {}, 0};
}

}  // namespace drovane
