/*
 * Builds the CSV output's header and records from one column table, and reads results back out of
 * written records. Each output record is the input record carried as the link's payload, followed
 * by the result columns; attempts, last in the table, is dropped by shortening the column count.
 * Reading back uses fixed column positions offset by the input record's field count.
 */
#include "formats/csv_result.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace drovane {
namespace {

// A result column: its header name and a function giving its text for a report. Captureless
// lambdas convert to this pointer type, which lets the table be constexpr.
struct ResultColumn {
  std::string_view name;
  std::string (*value)(const LinkReport&);
};

// Status 0 is written as an empty field, and resultInCsvRecord reads an empty field back as 0.
std::string statusText(long status) { return status == 0 ? std::string() : std::to_string(status); }

// In order; attempts, the last, only when asked for.
constexpr std::array<ResultColumn, 6> ResultColumns{{
    {"converted", [](const LinkReport& report) { return report.link; }},
    {"code", [](const LinkReport& report) { return report.extractionCode; }},
    {"outcome", [](const LinkReport& report) { return std::string(outcomeName(report.outcome)); }},
    {"reason", [](const LinkReport& report) { return report.reason; }},
    {"status", [](const LinkReport& report) { return statusText(report.status); }},
    {"attempts", [](const LinkReport& report) { return std::to_string(report.attempts); }},
}};

// Positions in ResultColumns; the static_assert stops the build if the table's order and these
// stop agreeing.
constexpr std::size_t ConvertedColumn = 0;
constexpr std::size_t CodeColumn = 1;
constexpr std::size_t OutcomeColumn = 2;
constexpr std::size_t ReasonColumn = 3;
constexpr std::size_t StatusColumn = 4;
static_assert(ResultColumns[ConvertedColumn].name == "converted" && ResultColumns[CodeColumn].name == "code" &&
              ResultColumns[OutcomeColumn].name == "outcome" && ResultColumns[ReasonColumn].name == "reason" &&
              ResultColumns[StatusColumn].name == "status");

}  // namespace

std::size_t csvResultColumnCount(const OutputLayout& layout) {
  // 6 columns with attempts, 5 without.
  return ResultColumns.size() - (layout.attemptsColumn ? 0 : 1);
}

namespace {

std::string headerLine(const CsvRecord& inputHeader, const OutputLayout& layout, bool withCodes) {
  std::vector<std::string_view> fields(inputHeader.begin(), inputHeader.end());
  for (std::size_t i = 0; i < csvResultColumnCount(layout); ++i) {
    // Skipping "code" gives the header of files written before that column existed.
    if (withCodes || i != CodeColumn) fields.push_back(ResultColumns[i].name);
  }
  return csvLine(fields);
}

}  // namespace

std::string csvHeaderLine(const CsvRecord& inputHeader, const OutputLayout& layout) {
  return headerLine(inputHeader, layout, true);
}

std::string csvHeaderLineWithoutCodes(const CsvRecord& inputHeader, const OutputLayout& layout) {
  return headerLine(inputHeader, layout, false);
}

const CsvRecord& csvRecordOf(const std::any& payload) {
  // Returned by reference for payloads that are not a CsvRecord, so it must outlive every caller;
  // a function-local static does.
  static const CsvRecord none;
  const CsvRecord* record = std::any_cast<CsvRecord>(&payload);
  return record ? *record : none;
}

std::string csvResultRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout) {
  const CsvRecord& row = csvRecordOf(payload);
  std::vector<std::string> results;
  // All results are built before any views are taken, so the string_views below point into a
  // vector that no longer grows.
  for (std::size_t i = 0; i < csvResultColumnCount(layout); ++i) results.push_back(ResultColumns[i].value(report));
  std::vector<std::string_view> fields(row.begin(), row.end());
  fields.insert(fields.end(), results.begin(), results.end());
  return csvLine(fields);
}

RecordVerdict judgeCsvRecord(const CsvRecord& record, const std::any& payload, const OutputLayout& layout) {
  const CsvRecord& row = csvRecordOf(payload);
  // E.g. two input fields without attempts: the record needs 7 fields, the first two equal to the
  // input's, with the outcome at index 4.
  if (record.size() != row.size() + csvResultColumnCount(layout)) return RecordVerdict::Mismatch;
  if (!std::equal(row.begin(), row.end(), record.begin())) return RecordVerdict::Mismatch;
  return verdictOfOutcome(record[row.size() + OutcomeColumn], layout);
}

std::optional<LinkReport> resultInCsvRecord(const CsvRecord& record, const std::any& payload) {
  const std::size_t results = csvRecordOf(payload).size();
  // Fields through status must be present; attempts is neither needed nor read.
  if (record.size() <= results + StatusColumn) return std::nullopt;
  const std::optional<Outcome> outcome = outcomeNamed(record[results + OutcomeColumn]);
  if (!outcome) return std::nullopt;
  LinkReport report{{}, *outcome, record[results + ConvertedColumn], record[results + ReasonColumn], 0};
  report.extractionCode = record[results + CodeColumn];
  const std::string& status = record[results + StatusColumn];
  // from_chars leaves status at 0 when the field is empty or not a number, matching how statusText
  // writes 0.
  std::from_chars(status.data(), status.data() + status.size(), report.status);
  return report;
}

}  // namespace drovane
