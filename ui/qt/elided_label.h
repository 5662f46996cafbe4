// A one-line label that shows as much of its text as its width holds, cut
// with "…", and the whole text as its tooltip. However long the text, it
// asks for no width: a long message must not widen its window past the
// screen.
#pragma once

#include <QLabel>
#include <QString>

namespace drovane {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return fullText_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showElided();

  QString fullText_;
};

}  // namespace drovane
