#include "formats/output_records.h"

#include <vector>

#include "formats/json_line.h"

namespace drovane {
namespace {

std::string statusText(long status) { return status == 0 ? std::string() : std::to_string(status); }

std::string csvRecord(const LinkReport& report, const CsvRecord& row, const OutputLayout& layout) {
  const std::string status = statusText(report.status);
  const std::string attempts = std::to_string(report.attempts);
  std::vector<std::string_view> fields(row.begin(), row.end());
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
  if (layout.form == OutputForm::Csv && report.outcome == Outcome::EmptyInput) return false;
  return report.outcome != Outcome::Converted;
}

const CsvRecord& csvRecordOf(const std::any& payload) {
  static const CsvRecord none;
  const CsvRecord* record = std::any_cast<CsvRecord>(&payload);
  return record ? *record : none;
}

std::string outputRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout) {
  switch (layout.form) {
    case OutputForm::Plain: return report.link + "\n";
    case OutputForm::Json: return jsonLine(report) + "\n";
    case OutputForm::Csv: return csvRecord(report, csvRecordOf(payload), layout);
  }
  return report.link + "\n";
}

}  // namespace drovane
