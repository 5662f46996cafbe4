/*
 * Maps a conversion's finished report to the state its row shows.
 */
#include "ui/batch/batch_row.h"

namespace drovane {

RowState stateOfReport(const LinkReport& report) {
  return report.outcome == Outcome::Converted ? RowState::Converted : RowState::Failed;
}

}  // namespace drovane
