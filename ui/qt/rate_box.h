// The batch window's rate box: a number box that shows and reads its value
// by the rule every frontend shares (ui/batch/setting_texts.h), "不限" for
// 0 and "100" rather than "100.0".
#pragma once

#include <QDoubleSpinBox>

namespace drovane {

class RateBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit RateBox(QWidget* parent = nullptr);

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& position) const override;
};

}  // namespace drovane
