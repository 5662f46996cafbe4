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
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include "drovane_version.h"
#include "env/background_env.h"
#include "env/stoppable_env.h"
#include "net/first_use_fetch_loop.h"
#include "net/threaded_fetch_loop.h"
#include "text/gbk_encoding.h"
#include "ui/qt/batch_window_opener.h"
#include "ui/qt/display_check.h"
#include "ui/qt/main_window.h"
#include "ui/qt/message_boxes.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_paths.h"

namespace drovane {
namespace {

constexpr const char* WindowHelpText =
    "Usage: drovane [-h | --help] [--version] [--batch [FILE]]\n"
    "\n"
    "Opens the window that converts net-disk share links between their short\n"
    "form (http://HOST/s/CODE) and their long form\n"
    "(http://HOST/share/link?shareid=ID&uk=KEY) by fetching the page a link\n"
    "names. Ctrl+B opens the batch window, which converts every link found in\n"
    "pasted text or a file, each with its extraction code (提取码: the link's\n"
    "?pwd=, or the code labelled 提取码, 密码, 访问码, code or pwd after it),\n"
    "and copies and saves each converted link as \"LINK 提取码: CODE\"; for\n"
    "scripts, use drovane-cli.\n"
    "\n"
    "Options:\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "  --batch [FILE]  open the batch window alone, with the links of FILE\n"
    "                  (a text or CSV file)\n"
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

bool windowSystemReady() { return QGuiApplication::primaryScreen() != nullptr && gbkEncodingAvailable(); }

bool windowMade(MainWindow& window) {
  window.winId();
  return window.windowHandle() != nullptr && window.windowHandle()->handle() != nullptr;
}

// The batch window opened alone, on the file named on the command line if any.
BatchOpening openingOfFile(const QString& file) {
  if (file.isEmpty()) return {};
  return {pathOf(file), {}};
}

}  // namespace

// The window takes no arguments from its user but --batch and its file:
// anything else is ignored, as a desktop launcher may pass arguments of its
// own.
WindowProgramOptions parseWindowProgramOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help({"h", "help"}, "Print the usage and exit.");
  const QCommandLineOption version("version", "Print the version and exit.");
  const QCommandLineOption screenshot("screenshot", "Save the painted window to <file>, then close it.", "file");
  const QCommandLineOption closeAfterPaint("close-after-first-paint", "Close the window once it has painted.");
  const QCommandLineOption batch("batch", "Open the batch window alone.");
  parser.addOptions({help, version, screenshot, closeAfterPaint, batch});
  parser.parse(arguments);
  const QStringList files = parser.positionalArguments();
  const bool batchWindow = parser.isSet(batch);
  return {parser.isSet(help), parser.isSet(version), parser.value(screenshot), parser.isSet(closeAfterPaint),
          batchWindow, batchWindow && !files.isEmpty() ? files.first() : QString()};
}

std::optional<int> answerWithoutWindow(const WindowProgramOptions& options, const std::vector<std::string>& arguments,
                                       HeldDisplayConnection& held) {
  if (options.help) return printAndExit(WindowHelpText);
  if (options.version) return printAndExit("drovane " DROVANE_VERSION "\n");
  const std::string reason = unreachableDisplayReason(platformsToTry(arguments), &held);
  if (reason.empty()) return std::nullopt;
  std::fprintf(stderr, "drovane: cannot connect to a display (%s)\n", reason.c_str());
  return 1;
}

int failStartup() {
  showStartupFailureBox();
  return -1;
}

namespace {

// The window shown first is the one whose closing ends the program: the
// main window, whose batch window then goes with it; or the batch window
// alone. Both windows have gone, and stopped their runs, when this returns.
int showWindows(ClientFetcher& fetcher, const WindowProgramOptions& options, Env& env, FetchLoop& batchLoop,
                Env& batchEnv) {
  QtClipboard clipboard;
  MainWindow window(fetcher, clipboard, env);
  if (!windowMade(window)) return failStartup();
  BatchWindowOpener batch(batchLoop, clipboard, batchEnv);
  window.setBatchOpener([&batch](const BatchOpening& request) {
    batch.open(request).setAttribute(Qt::WA_QuitOnClose, false);
  });

  QWidget& first = options.batch ? static_cast<QWidget&>(batch.open(openingOfFile(options.batchFile))) : window;
  std::optional<AfterFirstPaint> developerRun;
  if (!options.screenshotPath.isEmpty()) {
    developerRun.emplace(first, [&] { saveScreenshot(first, options.screenshotPath); });
  } else if (options.closeAfterFirstPaint) {
    developerRun.emplace(first, [&] { pressEscape(first); });
  }

  if (!options.batch) window.show();
  const int exitCode = QApplication::exec();
  fetcher.stop();
  batchLoop.stop();
  return exitCode;
}

}  // namespace

// The threads are joined once the windows have gone, while every env they
// use, and the batch runs' loop, are still there: the stopped fetcher and
// loop end their fetches and the env cuts their sleeps short. Batch runs on
// threads of their own work below the window's priority, and fetch through
// the same client as the main window.
int runWindowProgram(ClientFetcher& fetcher, const WindowProgramOptions& options, OpenBatchLoop openBatchLoop) {
  if (!windowSystemReady()) return failStartup();
  StoppableEnv env;
  BackgroundEnv batchEnv(env);
  FirstUseFetchLoop batchLoop([&]() -> std::unique_ptr<FetchLoop> {
    if (std::unique_ptr<FetchLoop> loop = openBatchLoop ? openBatchLoop() : nullptr) return loop;
    return std::make_unique<ThreadedFetchLoop>(fetcher, batchEnv);
  });
  const int exitCode = showWindows(fetcher, options, env, batchLoop, batchEnv);
  env.stop();
  return exitCode;
}

}  // namespace drovane
