// The batch window's rows as a Qt table: the cells that batch_table.h
// writes, the full reason of a failed row as the tooltip of its state and
// reason, and an order for each column that sorts states by their course
// and numbers as numbers.
#pragma once

#include <QAbstractTableModel>

#include "ui/batch/batch_commands.h"
#include "ui/batch/batch_texts.h"

namespace drovane {

class BatchTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role a proxy sorts by.
  static constexpr int SortRole = Qt::UserRole + 1;

  explicit BatchTableModel(const BatchCommands& commands, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The commands replaced their rows, or changed rows first to last.
  void reset();
  void changed(std::size_t first, std::size_t last);

 private:
  QVariant sortKey(const BatchRow& row, BatchColumn column) const;

  const BatchCommands& commands_;
};

}  // namespace drovane
