// The baseline of the window start-up benchmark: the least a Qt Widgets
// program does to show a window. With --close-after-first-paint it closes
// the window as soon as it has painted, as drovane does with that option.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

class CloseAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, static_cast<QWidget*>(watched), &QWidget::close);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(481, 177);
  CloseAfterFirstPaint closer;
  if (argc > 1 && std::strcmp(argv[1], "--close-after-first-paint") == 0) window.installEventFilter(&closer);
  window.show();
  return QApplication::exec();
}
