#include "ui/qt/window_program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include "drovane_version.h"
#include "ui/gbk_text.h"
#include "ui/qt/display_check.h"
#include "ui/qt/main_window.h"
#include "ui/qt/message_boxes.h"
#include "ui/qt/qt_clipboard.h"

namespace drovane {
namespace {

constexpr const char* WindowHelpText =
    "Usage: drovane [-h | --help] [--version]\n"
    "\n"
    "Opens the window that converts net-disk share links between their short\n"
    "form (http://HOST/s/CODE) and their long form\n"
    "(http://HOST/share/link?shareid=ID&uk=KEY) by fetching the page a link\n"
    "names. For many links at once, use drovane-cli.\n"
    "\n"
    "Options:\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Environment: DISPLAY or WAYLAND_DISPLAY names the display; http_proxy and\n"
    "no_proxy choose the proxy for the page fetches.\n";

int printAndExit(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fprintf(stderr, "drovane: write error: %s\n", std::strerror(errno));
  return 1;
}

// Presses Esc in the window as a user would, so that developer runs end by
// the same road as a user's.
void pressEscape(QWidget& window) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Runs action once, on the loop's next turn after the window's first paint.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& window, std::function<void()> action) : action_(std::move(action)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, action_);
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

void saveScreenshot(QWidget& window, const QString& path) {
  if (!window.grab().save(path, "PNG")) {
    std::cerr << "drovane: cannot save the screenshot to " << path.toStdString() << "\n";
    QCoreApplication::exit(1);
    return;
  }
  pressEscape(window);
}

bool windowSystemReady() { return QGuiApplication::primaryScreen() != nullptr && gbkConversionAvailable(); }

bool windowMade(MainWindow& window) {
  window.winId();
  return window.windowHandle() != nullptr && window.windowHandle()->handle() != nullptr;
}

}  // namespace

// The window takes no arguments from its user: anything but the developer
// options is ignored, as a desktop launcher may pass arguments of its own.
WindowProgramOptions parseWindowProgramOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help({"h", "help"}, "Print the usage and exit.");
  const QCommandLineOption version("version", "Print the version and exit.");
  const QCommandLineOption screenshot("screenshot", "Save the painted window to <file>, then close it.", "file");
  const QCommandLineOption closeAfterPaint("close-after-first-paint", "Close the window once it has painted.");
  parser.addOptions({help, version, screenshot, closeAfterPaint});
  parser.parse(arguments);
  return {parser.isSet(help), parser.isSet(version), parser.value(screenshot), parser.isSet(closeAfterPaint)};
}

std::optional<int> answerWithoutWindow(const WindowProgramOptions& options, const std::vector<std::string>& arguments) {
  if (options.help) return printAndExit(WindowHelpText);
  if (options.version) return printAndExit("drovane " DROVANE_VERSION "\n");
  const std::string reason = unreachableDisplayReason(platformsToTry(arguments));
  if (reason.empty()) return std::nullopt;
  std::fprintf(stderr, "drovane: cannot connect to a display (%s)\n", reason.c_str());
  return 1;
}

int failStartup() {
  showStartupFailureBox();
  return -1;
}

int runWindowProgram(PageFetcher& fetcher, const WindowProgramOptions& options) {
  if (!windowSystemReady()) return failStartup();
  QtClipboard clipboard;
  MainWindow window(fetcher, clipboard);
  if (!windowMade(window)) return failStartup();

  std::optional<AfterFirstPaint> developerRun;
  if (!options.screenshotPath.isEmpty()) {
    developerRun.emplace(window, [&] { saveScreenshot(window, options.screenshotPath); });
  } else if (options.closeAfterFirstPaint) {
    developerRun.emplace(window, [&] { pressEscape(window); });
  }

  window.show();
  const int exitCode = QApplication::exec();
  if (window.conversionRunning()) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}

}  // namespace drovane
