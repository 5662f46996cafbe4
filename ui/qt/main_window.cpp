/*
 * Builds the converter window: one group box holding edit boxes and buttons, placed at the
 * coordinates from the shared layout tables. Each button hands its command to runner_. Box text
 * crosses between Qt and GBK through toGbk and fromGbk. windowThread gives the runner a way to
 * queue work on this window's event loop and to switch the wait cursor. The outer frame is held at
 * a fixed size, centred on the primary screen: show, resize and move events each re-place the
 * window when the frame differs.
 */
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <limits>

#include "ui/main/command_texts.h"
#include "ui/qt/batch_drop.h"
#include "ui/qt/message_boxes.h"
#include "ui/qt/qt_text.h"

namespace drovane {
namespace {

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

void paintBlackOnWhite(QLineEdit* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  box->setPalette(palette);
}

}  // namespace

// The id is written in hex with no padding, so id 42 becomes "control_2a".
QString controlObjectName(int id) { return QStringLiteral("control_%1").arg(id, 0, 16); }

MainWindow::MainWindow(PageFetcher& fetcher, Clipboard& clipboard, Env& env)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      runner_(*this, clipboard, fetcher, windowThread(), env) {
  setObjectName(controlObjectName(MainWindowId));
  setWindowTitle(fromGbk(InitialWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/drovane/drovane.png")));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  createControls();
  placeOnPrimaryScreen();
  lineEdit(EditBox::ShortLink)->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
  // A conversion still running has pushed a wait cursor that its end will no longer pop, so it is
  // popped here.
  if (conversionRunning()) QApplication::restoreOverrideCursor();
}

void MainWindow::createControls() {
  auto* group = new QGroupBox(fromGbk(GroupBox.caption), this);
  group->setObjectName(controlObjectName(GroupBox.id));
  group->setGeometry(toQRect(GroupBox.inClientArea));
  group->setFocusPolicy(Qt::NoFocus);
  group->setAccessibleName(group->title());

  QWidget* previous = nullptr;
  // Tab order follows creation order: every edit box in table order, then every button.
  auto chain = [&previous](QWidget* control) {
    if (previous) setTabOrder(previous, control);
    previous = control;
  };
  for (std::size_t i = 0; i < EditBoxes.size(); ++i) {
    auto* box = new QLineEdit(group);
    box->setObjectName(controlObjectName(EditBoxes[i].id));
    box->setGeometry(toQRect(EditBoxes[i].inGroupBox));
    // Lifts QLineEdit's default length limit so long links are not cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setAccessibleName(fromGbk(EditBoxes[i].accessibleName));
    paintBlackOnWhite(box);
    editBoxes_[i] = box;
    chain(box);
  }
  lineEdit(EditBox::ShortLink)->setText(fromGbk(SampleShortLink));
  // Shows the sample from its start rather than its end.
  lineEdit(EditBox::ShortLink)->setCursorPosition(0);
  for (const ButtonLayout& layout : Buttons) {
    auto* button = new QPushButton(fromGbk(layout.caption), group);
    button->setObjectName(controlObjectName(layout.id));
    button->setAccessibleName(button->text());
    button->setGeometry(toQRect(layout.inGroupBox));
    button->setAutoDefault(false);
    button->setDefault(false);
    // The command is captured by value, so each button keeps its own.
    connect(button, &QPushButton::clicked, this, [this, command = layout.command] { runner_.run(command); });
    chain(button);
  }
}

// editBoxes_ is filled in EditBoxes order, so the table index of a box is its slot. A box missing
// from the table yields nullptr.
QLineEdit* MainWindow::lineEdit(EditBox box) const {
  for (std::size_t i = 0; i < EditBoxes.size(); ++i) {
    if (EditBoxes[i].box == box) return editBoxes_[i];
  }
  return nullptr;
}

// The boxes take drops of their own, so the filter watches them as well as
// the window.
void MainWindow::setBatchOpener(std::function<void(const BatchOpening&)> open) {
  // Ctrl+B opens a batch with an empty BatchOpening.
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
  connect(shortcut, &QShortcut::activated, this, [open] { open({}); });
  auto* drops = new BatchDropFilter(std::move(open), this);
  setAcceptDrops(true);
  installEventFilter(drops);
  for (QLineEdit* box : editBoxes_) box->installEventFilter(drops);
}

// Whatever toGbk yields is passed on, an empty optional included.
std::optional<Text> MainWindow::readBoxText(EditBox box) { return toGbk(lineEdit(box)->text()); }

void MainWindow::writeBoxText(EditBox box, std::string_view text) { lineEdit(box)->setText(fromGbk(text)); }

void MainWindow::setWindowCaption(std::string_view text) { setWindowTitle(fromGbk(text)); }

void MainWindow::showMessageBox(std::string_view text) { showInformationBox(text); }

// Queued on this window: a task still waiting when the window goes is
// discarded with it.
WindowThread MainWindow::windowThread() {
  // QueuedConnection makes each task run later from the event loop, never inside the caller.
  return {[this](std::function<void()> task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); },
          [](bool busy) {
            if (busy) {
              // Override cursors stack, so each busy(true) must be matched by one busy(false).
              QApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
              QApplication::restoreOverrideCursor();
            }
          },
          {}};
}

// Esc alone closes the window whichever control has the focus: the controls
// pass it on to here. Every other key the controls left alone ends here too,
// and does nothing.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The outer size is what is fixed, and the frame is known only once the
// platform has put one around the window; so the client area is sized and
// the window centred again whenever the outer size is found to differ.
void MainWindow::placeOnPrimaryScreen() {
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  // The frame margins are taken off the fixed outer size. Before the platform has framed the
  // window they are zero, and the client area equals the outer size until keepOuterSize corrects
  // it: with margins of 5 left and 5 right, the client width becomes the outer width minus 10.
  setFixedSize(WindowOuterWidth - frame.left() - frame.right(), WindowOuterHeight - frame.top() - frame.bottom());
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the area is an empty rectangle at the origin, and centring works from
  // a 0 × 0 area.
  const QRect area = screen ? screen->geometry() : QRect();
  const Position position = centredWindowPosition(area.width(), area.height());
  move(area.left() + position.left, area.top() + position.top);
}

void MainWindow::keepOuterSize() {
  // Re-placing resizes and moves the window, which raises these events again. The comparison stops
  // that loop once the frame has the fixed outer size.
  if (frameGeometry().size() != QSize(WindowOuterWidth, WindowOuterHeight)) placeOnPrimaryScreen();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  keepOuterSize();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  keepOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  keepOuterSize();
}

}  // namespace drovane
