/*
 * Spots drops meant for the batch window and takes them before the control under the cursor sees
 * them. A drop counts when it carries a local file, or text that isBatchText accepts. The filter
 * accepts such drags on enter and on move as well, but opens the batch window only on the drop
 * itself.
 */
#include "ui/qt/batch_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/batch/batch_rows_input.h"
#include "ui/qt/qt_paths.h"

namespace drovane {

std::optional<BatchOpening> batchInputOfDrop(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) return BatchOpening{pathOf(url.toLocalFile()), {}};
  }
  if (!data.hasText()) return std::nullopt;
  std::string text = data.text().toStdString();
  if (!isBatchText(text)) return std::nullopt;
  return BatchOpening{std::nullopt, std::move(text)};
}

BatchDropFilter::BatchDropFilter(std::function<void(const BatchOpening&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

bool BatchDropFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<BatchOpening> input = drop->mimeData() ? batchInputOfDrop(*drop->mimeData()) : std::nullopt;
  // False leaves the event to the watched control, so a single link still lands in its box.
  if (!input) return false;
  drop->acceptProposedAction();
  if (type == QEvent::Drop) open_(*input);
  return true;
}

}  // namespace drovane
