// One row of the batch window's table: a link as it was found, and where its
// conversion stands.
#pragma once

#include <optional>

#include "batch/batch_item.h"
#include "batch/link_report.h"
#include "convert/link_direction.h"

namespace drovane {

enum class RowState { Waiting, Fetching, Converted, Failed };
inline constexpr std::size_t RowStateCount = 4;

struct BatchRow {
  // The link as found, with the CSV record it stands in as its payload.
  BatchItem item;
  std::optional<Direction> direction;
  RowState state = RowState::Waiting;
  // The last conversion's report; meaningful once Converted or Failed.
  LinkReport report{};
};

// Converted for a report that converted, Failed for any other.
RowState stateOfReport(const LinkReport& report);

}  // namespace drovane
