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
  const BatchRow& row = commands_.rows()[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<BatchColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole: return fromGbk(cellText(row, column));
    case Qt::ToolTipRole:
      if (column == BatchColumn::State || column == BatchColumn::Reason) return fromGbk(cellText(row, BatchColumn::Reason));
      return fromGbk(cellText(row, column));
    case SortRole: return sortKey(row, column);
    default: return {};
  }
}

QVariant BatchTableModel::sortKey(const BatchRow& row, BatchColumn column) const {
  switch (column) {
    case BatchColumn::State: return static_cast<int>(row.state);
    case BatchColumn::Status: return static_cast<qlonglong>(row.report.status);
    case BatchColumn::Attempts: return row.report.attempts;
    default: return fromGbk(cellText(row, column));
  }
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return fromGbk(columnHeader(static_cast<BatchColumn>(section)));
}

void BatchTableModel::reset() {
  beginResetModel();
  endResetModel();
}

void BatchTableModel::changed(std::size_t first, std::size_t last) {
  emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), columnCount() - 1));
}

}  // namespace drovane
