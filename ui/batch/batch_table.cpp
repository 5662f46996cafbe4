/*
 * Maps a row and a column to the cell's text. The link, code, direction and state always show. The
 * result shows only for converted rows and the reason only for failed ones. The status and
 * attempts show only once a row is converted or failed, and the status also stays empty while it
 * is 0.
 */
#include "ui/batch/batch_table.h"

#include "ui/batch/reason_texts.h"

namespace drovane {
namespace {

bool finished(const BatchRow& row) { return row.state == RowState::Converted || row.state == RowState::Failed; }

std::string statusCell(const BatchRow& row) {
  return finished(row) && row.report.status != 0 ? std::to_string(row.report.status) : std::string();
}

std::string attemptsCell(const BatchRow& row) {
  return finished(row) ? std::to_string(row.report.attempts) : std::string();
}

}  // namespace

std::string cellText(const BatchRow& row, BatchColumn column) {
  switch (column) {
    case BatchColumn::Link: return row.item.line.text;
    case BatchColumn::Code: return row.item.line.extractionCode;
    case BatchColumn::Direction: return std::string(directionName(row.direction));
    case BatchColumn::Result: return row.state == RowState::Converted ? row.report.link : std::string();
    case BatchColumn::State: return std::string(stateName(row.state));
    case BatchColumn::Status: return statusCell(row);
    case BatchColumn::Attempts: return attemptsCell(row);
    case BatchColumn::Reason: return row.state == RowState::Failed ? reasonText(row.report) : std::string();
  }
  // Reached only by a value outside BatchColumn's enumerators.
  return {};
}

}  // namespace drovane
