// The order a batch table shows its rows in once its user sorted it by a
// column: a map from the place a row is shown at to the row. It is made
// when the user sorts and kept until the next sort or the next input, not
// redone as rows change during a run, so that rows do not jump about
// under the mouse. States sort in their order (waiting, fetching,
// converted, failed), the HTTP status and the requests sent as numbers,
// the rest by their text; rows that sort alike keep their input order.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/batch/batch_row.h"
#include "ui/batch/batch_texts.h"

namespace drovane {

class BatchSortOrder {
 public:
  // Sorts rows by column, ascending; by the column sorted last, the other
  // way round.
  void sortBy(BatchColumn column, const std::vector<BatchRow>& rows);
  // Back to the input order.
  void clear();

  // The row shown at place; place itself while unsorted.
  std::size_t rowAt(std::size_t place) const { return order_.empty() ? place : order_[place]; }
  std::optional<BatchColumn> column() const { return column_; }
  bool descending() const { return descending_; }

 private:
  std::vector<std::size_t> order_;
  std::optional<BatchColumn> column_;
  bool descending_ = false;
};

}  // namespace drovane
