/*
 * Presents BatchCommands' rows to a Qt view as a flat, read-only table, reading each cell through
 * the row order that order_ keeps. The window calls reset when the rows are replaced, changed when
 * rows update, and sortBy on a header click. Each of these emits the model signals that make
 * attached views read the rows again.
 */
#include "ui/qt/batch_table_model.h"

#include "ui/batch/batch_table.h"
#include "ui/qt/qt_text.h"

namespace drovane {

BatchTableModel::BatchTableModel(const BatchCommands& commands, QObject* parent)
    : QAbstractTableModel(parent), commands_(commands) {}

int BatchTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(commands_.rows().size());
}

int BatchTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(BatchColumnCount);
}

QVariant BatchTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= commands_.rows().size()) return {};
  // order_ maps the view's row to the row in the commands' list, so a sorted view reads rows out
  // of input order.
  const BatchRow& row = commands_.rows()[order_.rowAt(static_cast<std::size_t>(index.row()))];
  const auto column = static_cast<BatchColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole: return fromGbk(cellText(row, column));
    case Qt::ToolTipRole:
      if (column == BatchColumn::State || column == BatchColumn::Reason) return fromGbk(cellText(row, BatchColumn::Reason));
      return fromGbk(cellText(row, column));
    default: return {};
  }
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers number the view's rows from 1, whatever the sort, not the rows' input positions.
  if (orientation == Qt::Vertical) return section + 1;
  return fromGbk(columnHeader(static_cast<BatchColumn>(section)));
}

void BatchTableModel::reset() {
  beginResetModel();
  // Clearing the order puts the rows back in input order along with the reset.
  order_.clear();
  endResetModel();
}

// Sorted, the changed rows stand anywhere: the whole table is told, and the
// view repaints what it shows of it.
void BatchTableModel::changed(std::size_t first, std::size_t last) {
  if (order_.column()) {
    first = 0;
    last = commands_.rows().size() - 1;
  }
  emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), columnCount() - 1));
}

void BatchTableModel::sortBy(int column) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  order_.sortBy(static_cast<BatchColumn>(column), commands_.rows());
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace drovane
