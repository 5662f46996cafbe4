// Helpers for driving MainWindow in tests: finding its controls, answering
// the modal message boxes it shows, and waiting for the event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/qt/main_window.h"

namespace drovane::testing {

// The controls' identifiers, written out here rather than taken from the
// layout, so that a wrong identifier there shows.
constexpr int GroupBoxId = 0x16010030;
constexpr int ShortBoxId = 0x16010031;
constexpr int LongBoxId = 0x16010032;
constexpr int ShortToLongId = 0x16010033;
constexpr int CopyLongId = 0x16010034;
constexpr int LongToShortId = 0x1601003C;
constexpr int CopyShortId = 0x16010045;
constexpr int HelpId = 0x1601006A;

template <typename Control>
Control* findControl(const QWidget& window, int id) {
  return window.findChild<Control*>(controlObjectName(id));
}

// What a test sees of a message box before it presses OK.
struct SeenMessageBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  bool parentless = false;
  Qt::TextFormat format = Qt::AutoText;
};

// While it lives, notes every modal message box that opens and presses its
// OK button, so that a command showing one returns to the test.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }

  const std::vector<SeenMessageBox>& seen() const { return seen_; }

 private:
  void answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->windowModality(),
                     box->parentWidget() == nullptr, box->textFormat()});
    box->button(QMessageBox::Ok)->click();
  }

  QTimer timer_;
  std::vector<SeenMessageBox> seen_;
};

// Runs the event loop until done() holds, at most timeout; true if it did.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10'000) {
  return QTest::qWaitFor(done, timeoutMs);
}

// Runs the event loop until every event posted so far has been handled: a
// call queued behind them marks the point. A check that something did not
// happen is sound only after the events that could have done it.
inline bool handlePostedEvents() {
  bool reached = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
  return waitUntil([&reached] { return reached; });
}

// Whether a modal box is open, which a MessageBoxAnswerer may not have
// noted yet.
inline bool modalBoxOpen() { return QApplication::activeModalWidget() != nullptr; }

}  // namespace drovane::testing
