/*
 * A spin box with one decimal and a step of 0.5 whose text is made by rateText and read by
 * rateOfText; validate accepts only a parsed rate within the box's range.
 */
#include "ui/qt/rate_box.h"

#include <algorithm>
#include <optional>

#include "ui/batch/batch_texts.h"
#include "ui/batch/setting_texts.h"
#include "ui/qt/qt_text.h"

namespace drovane {
namespace {

// What may still become a rate as its user goes on typing.
bool mayBecomeRate(const QString& text) {
  // Empty text passes either test, so a cleared box counts as Intermediate.
  if (fromGbk(NoBoundText).startsWith(text)) return true;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
}

}  // namespace

RateBox::RateBox(QWidget* parent) : QDoubleSpinBox(parent) {
  setDecimals(1);
  setSingleStep(0.5);
}

QString RateBox::textFromValue(double value) const { return fromGbk(rateText(value)); }

// Text that parses as no rate keeps the current value.
double RateBox::valueFromText(const QString& text) const { return rateOfText(toGbk(text)).value_or(value()); }

QValidator::State RateBox::validate(QString& text, int&) const {
  const std::optional<double> rate = rateOfText(toGbk(text));
  // A number out of range but made of digits and dots is Intermediate rather than Invalid, so the
  // box keeps it while the user edits.
  if (rate && *rate >= minimum() && *rate <= maximum()) return QValidator::Acceptable;
  return mayBecomeRate(text) ? QValidator::Intermediate : QValidator::Invalid;
}

}  // namespace drovane
