/*
 * Builds the batch window's outputs from its rows: the converted links as text lines, a
 * tab-separated table of every column with a header line, and a CSV of every row under the input's
 * header. It also picks text or CSV by the file's name. Every line ends in CRLF.
 */
#include "ui/batch/batch_exports.h"

#include <algorithm>

#include "formats/csv_result.h"
#include "formats/link_with_code.h"
#include "ui/batch/batch_table.h"
#include "ui/batch/file_names.h"

namespace drovane {
namespace {

constexpr std::string_view Crlf = "\r\n";

// Tabs and line breaks become spaces, so one field cannot split a table cell or row.
std::string withoutBreaks(std::string field) {
  std::replace_if(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return field;
}

// A row that never ran says so, as the command line says nothing of a link
// it never reached. Every row keeps its code.
LinkReport reportToSave(const BatchRow& row) {
  LinkReport report = row.report;
  // A waiting or fetching row is saved as failed with NotReached, status 0 and 0 attempts.
  if (row.state != RowState::Converted && row.state != RowState::Failed) {
    report = {row.item.line.text, Outcome::Failed, {}, "not converted: the run did not reach it", 0, 0};
    report.code = ReasonCode::NotReached;
  }
  // The code always comes from the input line, whatever the report held.
  report.extractionCode = row.item.line.extractionCode;
  return report;
}

}  // namespace

std::size_t convertedCount(const std::vector<BatchRow>& rows) {
  return static_cast<std::size_t>(
      std::count_if(rows.begin(), rows.end(), [](const BatchRow& row) { return row.state == RowState::Converted; }));
}

std::string convertedLinksText(const std::vector<BatchRow>& rows, std::string_view codeLabel) {
  std::string text;
  for (const BatchRow& row : rows) {
    // Failed and unreached rows are left out, so the line count equals convertedCount(rows).
    if (row.state != RowState::Converted) continue;
    text.append(linkWithCode(row.report.link, row.item.line.extractionCode, codeLabel)).append(Crlf);
  }
  return text;
}

std::string tableText(const std::vector<BatchRow>& rows) {
  std::string text;
  // field maps a column to its text; the header and each row give one line of BatchColumnCount
  // cells.
  auto appendLine = [&text](auto field) {
    for (std::size_t column = 0; column < BatchColumnCount; ++column) {
      if (column > 0) text += '\t';
      text += withoutBreaks(field(static_cast<BatchColumn>(column)));
    }
    text.append(Crlf);
  };
  appendLine([](BatchColumn column) { return std::string(columnHeader(column)); });
  for (const BatchRow& row : rows) appendLine([&row](BatchColumn column) { return cellText(row, column); });
  return text;
}

std::string csvText(const CsvRecord& header, const std::vector<BatchRow>& rows) {
  const OutputLayout layout{OutputForm::Csv, true};
  std::string text = csvHeaderLine(header, layout);
  // payload carries the input row's own fields into its record.
  for (const BatchRow& row : rows) text += csvResultRecord(reportToSave(row), row.item.payload, layout);
  return text;
}

SaveForm saveFormOf(const std::filesystem::path& file) {
  return isCsvFileName(file) ? SaveForm::Csv : SaveForm::Text;
}

}  // namespace drovane
