// Drops onto the main window that are meant for the batch window: a file
// (text or CSV), or text holding more than one share link. Such a drop goes
// to the batch window whichever control it lands on; any other drop (one
// link into a box) is left to the control, as before.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "ui/batch/batch_opening.h"

class QMimeData;

namespace drovane {

// The batch input a drop carries; nothing when it is not one for the batch
// window.
std::optional<BatchOpening> batchInputOfDrop(const QMimeData& data);

// Watches the widgets it is installed on, and hands each batch drop on.
class BatchDropFilter : public QObject {
 public:
  BatchDropFilter(std::function<void(const BatchOpening&)> open, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const BatchOpening&)> open_;
};

}  // namespace drovane
