// The order a sorted batch table shows its rows in.
#include "ui/batch/batch_sort_order.h"

#include <gtest/gtest.h>

#include "ui/batch/batch_rows_input.h"

namespace drovane {
namespace {

// Five rows in input order: failed (HTTP 404, 2 requests), converted (200,
// 1), waiting, failed (no answer, 4 requests), converted (200, 1).
std::vector<BatchRow> fiveRows() {
  // The five hosts run from e down to a, so ascending link text is the reverse of input order.
  std::vector<BatchRow> rows = rowsFoundInText(
                                   "http://e.example/s/One http://d.example/s/Two http://c.example/s/Three "
                                   "http://b.example/s/Four http://a.example/share/link?shareid=1&uk=2")
                                   .rows;
  // Row 2 is left as read; the other four get a state, a status and an attempt count.
  const auto finish = [&](std::size_t row, RowState state, long status, int attempts) {
    rows[row].state = state;
    rows[row].report.status = status;
    rows[row].report.attempts = attempts;
  };
  finish(0, RowState::Failed, 404, 2);
  finish(1, RowState::Converted, 200, 1);
  finish(3, RowState::Failed, 0, 4);
  finish(4, RowState::Converted, 200, 1);
  return rows;
}

// Reads rowAt for each place, giving the rows as shown from top to bottom.
std::vector<std::size_t> shown(const BatchSortOrder& order, std::size_t count) {
  std::vector<std::size_t> rows;
  for (std::size_t place = 0; place < count; ++place) rows.push_back(order.rowAt(place));
  return rows;
}

// Rows that sort alike keep their input order, both ways round; numbers
// sort as numbers (0 before 404, 4 after 2), not as their text.
TEST(BatchSortOrder, SortsByAColumnStablyAndReversesOnTheSecondSort) {
  // State sorts by enum order: waiting row 2, then converted rows 1 and 4, then failed rows 0 and
  // 3. Under Status the two 200s stay as row 1 then row 4 in both directions.
  const struct {
    BatchColumn column;
    std::vector<std::size_t> ascending, descending;
  } cases[] = {
      {BatchColumn::State, {2, 1, 4, 0, 3}, {0, 3, 1, 4, 2}},
      {BatchColumn::Status, {2, 3, 1, 4, 0}, {0, 1, 4, 2, 3}},
      {BatchColumn::Attempts, {1, 2, 4, 0, 3}, {3, 0, 1, 2, 4}},
      {BatchColumn::Link, {4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}},
  };
  const std::vector<BatchRow> rows = fiveRows();
  for (const auto& c : cases) {
    // Labels any failure with the column's enum value.
    SCOPED_TRACE(static_cast<int>(c.column));
    BatchSortOrder order;
    order.sortBy(c.column, rows);
    EXPECT_EQ(shown(order, rows.size()), c.ascending);
    EXPECT_FALSE(order.descending());
    // The same column again flips to descending.
    order.sortBy(c.column, rows);
    EXPECT_EQ(shown(order, rows.size()), c.descending);
    EXPECT_TRUE(order.descending());
  }
}

TEST(BatchSortOrder, AnotherColumnSortsAscendingAndClearGoesBackToInputOrder) {
  const std::vector<BatchRow> rows = fiveRows();
  BatchSortOrder order;
  order.sortBy(BatchColumn::State, rows);
  // After two State sorts the order is descending; Status next must start ascending rather than
  // inherit the flag.
  order.sortBy(BatchColumn::State, rows);
  order.sortBy(BatchColumn::Status, rows);
  EXPECT_EQ(order.column(), BatchColumn::Status);
  EXPECT_FALSE(order.descending());
  order.clear();
  EXPECT_EQ(order.column(), std::nullopt);
  // With order_ empty, rowAt returns each place itself.
  EXPECT_EQ(shown(order, rows.size()), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace drovane
