#include "ui/qt/batch_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/batch/batch_rows_input.h"

namespace drovane {

std::optional<BatchInputRequest> batchInputOfDrop(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) return BatchInputRequest{{}, url.toLocalFile()};
  }
  if (!data.hasText()) return std::nullopt;
  const QString text = data.text();
  if (!isBatchText(text.toStdString())) return std::nullopt;
  return BatchInputRequest{text, {}};
}

BatchDropFilter::BatchDropFilter(std::function<void(const BatchInputRequest&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

bool BatchDropFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<BatchInputRequest> input = drop->mimeData() ? batchInputOfDrop(*drop->mimeData()) : std::nullopt;
  if (!input) return false;
  drop->acceptProposedAction();
  if (type == QEvent::Drop) open_(*input);
  return true;
}

}  // namespace drovane
