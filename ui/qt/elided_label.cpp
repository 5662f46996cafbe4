#include "ui/qt/elided_label.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace drovane {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  showElided();
}

// As tall as a line, and no wider than nothing: the layout gives the width.
QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }
QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  showElided();
}

void ElidedLabel::showElided() {
  const int room = contentsRect().width();
  setText(fontMetrics().elidedText(fullText_, Qt::ElideRight, room));
}

}  // namespace drovane
