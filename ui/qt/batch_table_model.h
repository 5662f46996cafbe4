// The batch window's rows as a Qt table: the cells that batch_table.h
// writes, in the order batch_sort_order.h keeps once the user sorted by a
// column, and the full reason of a failed row as the tooltip of its state
// and reason.
#pragma once

#include <QAbstractTableModel>

#include "ui/batch/batch_commands.h"
#include "ui/batch/batch_sort_order.h"
#include "ui/batch/batch_texts.h"

namespace drovane {

class BatchTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit BatchTableModel(const BatchCommands& commands, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The commands replaced their rows (back to input order), or changed rows
  // first to last.
  void reset();
  void changed(std::size_t first, std::size_t last);

  // Sorts by the column, ascending, or the other way round when it is the
  // column sorted last.
  void sortBy(int column);
  const BatchSortOrder& order() const { return order_; }

 private:
  const BatchCommands& commands_;
  BatchSortOrder order_;
};

}  // namespace drovane
