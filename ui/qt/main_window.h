// MainWindow on Qt Widgets: the fixed layout of window_layout.h, the
// window's keyboard rules (Tab order that wraps, Esc closes, Enter and F1 do
// nothing), and the WindowServices that the button commands act through.
//
// Given a way to open the batch window, Ctrl+B opens it, and a file or a
// text with several links dropped onto the window opens it with that input.
//
// Each click goes to a CommandRunner, whose results come back through a
// queued invocation on the window's thread. While a conversion fetches, the
// window paints and shows a busy cursor, and the runner refuses commands.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "env/env.h"
#include "net/page_fetcher.h"
#include "ui/batch/batch_opening.h"
#include "ui/clipboard/clipboard.h"
#include "ui/main/window_layout.h"
#include "ui/main/window_services.h"
#include "ui/runner/command_runner.h"

class QLineEdit;

namespace drovane {

// The object name of the control with the given identifier, so that tests
// and tools can find it: "control_16010031".
QString controlObjectName(int id);

class MainWindow : public QWidget, public WindowServices {
  Q_OBJECT

 public:
  // fetcher, clipboard and env must outlive the window, and fetcher every
  // conversion the window started on env's threads (see CommandRunner).
  MainWindow(PageFetcher& fetcher, Clipboard& clipboard, Env& env);
  ~MainWindow() override;

  std::optional<Text> readBoxText(EditBox box) override;
  void writeBoxText(EditBox box, std::string_view text) override;
  void setWindowCaption(std::string_view text) override;
  void showMessageBox(std::string_view text) override;

  // True while a conversion fetches its page.
  bool conversionRunning() const { return runner_.busy(); }

  // Called once: how Ctrl+B and batch drops open the batch window.
  void setBatchOpener(std::function<void(const BatchOpening&)> open);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void createControls();
  WindowThread windowThread();
  void placeOnPrimaryScreen();
  void keepOuterSize();
  QLineEdit* lineEdit(EditBox box) const;

  CommandRunner runner_;
  std::array<QLineEdit*, 2> editBoxes_{};
};

}  // namespace drovane
