/*
 * Keeps a permutation from shown place to row index for the batch table. sortBy refills it with
 * the identity and stable-sorts it by one precomputed key per row. The key is the raw number for
 * the state, status and attempts columns and the cell text for the rest. clear empties it, so
 * rowAt gives the input order.
 */
#include "ui/batch/batch_sort_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "ui/batch/batch_table.h"

namespace drovane {
namespace {

bool isNumberColumn(BatchColumn column) {
  return column == BatchColumn::State || column == BatchColumn::Status || column == BatchColumn::Attempts;
}

long long numberIn(const BatchRow& row, BatchColumn column) {
  switch (column) {
    case BatchColumn::State: return static_cast<long long>(row.state);
    case BatchColumn::Status: return row.report.status;
    default: return row.report.attempts;
  }
}

// Each row's key, made once rather than at each of the sort's comparisons.
template <typename Key>
std::vector<Key> keysOf(const std::vector<BatchRow>& rows, BatchColumn column) {
  std::vector<Key> keys;
  keys.reserve(rows.size());
  for (const BatchRow& row : rows) {
    if constexpr (std::is_same_v<Key, std::string>) {
      keys.push_back(cellText(row, column));
    } else {
      keys.push_back(numberIn(row, column));
    }
  }
  return keys;
}

template <typename Key>
void sortByKeys(std::vector<std::size_t>& order, const std::vector<Key>& keys, bool descending) {
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Swapping the operands for descending, rather than reversing the result, keeps equal keys in
    // input order in both directions.
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  });
}

}  // namespace

void BatchSortOrder::sortBy(BatchColumn column, const std::vector<BatchRow>& rows) {
  // Repeating the last column flips the direction. Another column, or the first sort after clear
  // (no column held), starts ascending.
  descending_ = column_ == column && !descending_;
  column_ = column;
  order_.resize(rows.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (isNumberColumn(column)) {
    sortByKeys(order_, keysOf<long long>(rows, column), descending_);
  } else {
    sortByKeys(order_, keysOf<std::string>(rows, column), descending_);
  }
}

void BatchSortOrder::clear() {
  order_.clear();
  column_.reset();
  descending_ = false;
}

}  // namespace drovane
