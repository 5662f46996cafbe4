/*
 * Turns a link's report into one output record in the chosen form, and builds the matching CSV
 * header. A CSV record and the header both hold the input row's fields, then the result columns,
 * then an attempts column when the layout asks for one.
 */
#include "cli/output_records.h"

#include <vector>

#include "cli/json_line.h"

namespace drovane {
namespace {

std::string statusText(long status) { return status == 0 ? std::string() : std::to_string(status); }

std::string csvRecord(const LinkReport& report, const OutputLayout& layout) {
  // Named strings, since the views in fields point into them until csvLine returns; a zero status
  // becomes an empty field.
  const std::string status = statusText(report.status);
  const std::string attempts = std::to_string(report.attempts);
  std::vector<std::string_view> fields(report.row.begin(), report.row.end());
  fields.insert(fields.end(), {report.link, outcomeName(report.outcome), report.reason, status});
  if (layout.attemptsColumn) fields.push_back(attempts);
  return csvLine(fields);
}

}  // namespace

std::size_t csvResultColumnCount(const OutputLayout& layout) {
  return CsvResultColumns.size() + (layout.attemptsColumn ? 1 : 0);
}

std::string csvHeaderLine(const CsvRecord& inputHeader, const OutputLayout& layout) {
  std::vector<std::string_view> fields(inputHeader.begin(), inputHeader.end());
  fields.insert(fields.end(), CsvResultColumns.begin(), CsvResultColumns.end());
  if (layout.attemptsColumn) fields.push_back(CsvAttemptsColumn);
  return csvLine(fields);
}

bool isFailure(const LinkReport& report, const OutputLayout& layout) {
  // An empty CSV input line only keeps its row's place, so it is no failure; in every other case
  // anything but Converted is.
  if (layout.form == OutputForm::Csv && report.outcome == Outcome::EmptyInput) return false;
  return report.outcome != Outcome::Converted;
}

std::string outputRecord(const LinkReport& report, const OutputLayout& layout) {
  switch (layout.form) {
    case OutputForm::Plain: return report.link + "\n";
    case OutputForm::Json: return jsonLine(report) + "\n";
    case OutputForm::Csv: return csvRecord(report, layout);
  }
  return report.link + "\n";
}

}  // namespace drovane
