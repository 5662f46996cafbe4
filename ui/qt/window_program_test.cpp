// The window program as a whole: a conversion end to end against the
// share-service simulator, and the exit codes of the process, from child
// processes that run the program's own start and end.
#include "ui/qt/window_program.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QSettings>
#include <QScreen>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "convert/link_forms.h"
#include "drovane_version.h"
#include "env/real_env.h"
#include "net/module_fetcher.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "ui/qt/batch_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/window_test_support.h"

namespace drovane {
namespace {

using testing::findControl;
using testing::CopyLongId;
using testing::HelpId;
using testing::LongBoxId;
using testing::ShortBoxId;
using testing::ShortToLongId;
using testing::MessageBoxAnswerer;
using testing::handlePostedEvents;
using testing::modalBoxOpen;
using testing::waitUntil;

constexpr std::chrono::seconds ProcessLimit{60};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

class WindowProgram : public testing::ProxyFreeTest {};

// While the page is on its way the window paints, shows a busy cursor and
// takes no other command; then the long link arrives in its box. The
// simulator holds its answer until the test has seen all that and makes the
// release file.
TEST_F(WindowProgram, ConvertsAgainstTheSimulatorWhileStayingResponsive) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString release = directory.filePath("release");
  auto simulator = testing::RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--hold-until", release.toStdString()});
  ASSERT_TRUE(simulator);
  const simulator::SampleShare& share = simulator::SampleShares[1];
  ModuleFetcher fetcher(besideProgram(DROVANE_CURL_FETCH_MODULE));
  QtClipboard clipboard;
  MainWindow window(fetcher, clipboard, realEnv());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* shortBox = findControl<QLineEdit>(window, ShortBoxId);
  auto* longBox = findControl<QLineEdit>(window, LongBoxId);
  shortBox->clear();
  QTest::keyClicks(shortBox, QString::fromStdString(simulator->shortLinkTo(share)));

  QTest::mouseClick(findControl<QPushButton>(window, ShortToLongId), Qt::LeftButton);
  ASSERT_TRUE(window.conversionRunning());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  PaintCounter paints(window);
  window.update();
  EXPECT_TRUE(waitUntil([&] { return paints.count() > 0; }, 1000)) << "the window did not paint during the fetch";
  {
    MessageBoxAnswerer answerer;
    QTest::mouseClick(findControl<QPushButton>(window, CopyLongId), Qt::LeftButton);
    QTest::mouseClick(findControl<QPushButton>(window, HelpId), Qt::LeftButton);
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(answerer.seen().empty()) << "a command ran during the fetch";
    EXPECT_FALSE(modalBoxOpen()) << "a command ran during the fetch";
  }
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Drovane v1.0   ---By Ulmaro"));
  EXPECT_TRUE(window.conversionRunning());

  QFile releaseFile(release);
  ASSERT_TRUE(releaseFile.open(QIODevice::WriteOnly));

  ASSERT_TRUE(waitUntil([&] { return !window.conversionRunning(); }, 30'000));
  EXPECT_EQ(longBox->text(), fromGbk(makeLongLink(share.id, share.key)));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(simulator->stop(), 0);
}

// Each of these tests runs the program's start or end in a child process of
// its own (GoogleTest's EXPECT_EXIT), where it may end the process or change
// the platform. The children end with std::_Exit: their QApplication belongs
// to the test's main() and is never torn down there, so a leak check at exit
// would only report the font caches it still holds. The built program's own
// exit is checked, leak check included, by the process tests below.
class WindowProgramInChildProcess : public testing::ProxyFreeTest {};

// Once the program's window is up and active, runs action on it.
void whenWindowActive(std::function<void(MainWindow&)> action) {
  auto* poll = new QTimer(QCoreApplication::instance());
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
    auto* window = qobject_cast<MainWindow*>(QApplication::activeWindow());
    if (window == nullptr || QApplication::focusWidget() == nullptr) return;
    poll->stop();
    poll->deleteLater();
    action(*window);
  });
  poll->start();
}

void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

TEST_F(WindowProgramInChildProcess, EscapeEndsTheProgramWithZero) {
  EXPECT_EXIT(
      {
        ModuleFetcher fetcher(besideProgram(DROVANE_CURL_FETCH_MODULE));
        whenWindowActive([](MainWindow&) { pressEscape(); });
        std::_Exit(runWindowProgram(fetcher, {}));
      },
      ::testing::ExitedWithCode(0), "");
}

// How long the loopback server below keeps silent after a request, far
// longer than a program that stops its fetches takes to end.
constexpr std::chrono::seconds ServerSilence{20};

std::string nameInFile(const std::filesystem::path& file) {
  std::ifstream stream(file);
  std::string name;
  std::getline(stream, name);
  return name;
}

// The threads of this process that bear its own name: those started with
// std::thread, the program's and the test's, which keep the name of the
// thread that started them. Qt names the threads it starts itself (its
// pool's are "Thread (pooled)"), which come and go as Qt likes.
std::size_t threadsOfOurOwn() {
  const std::string processName = nameInFile("/proc/self/comm");
  std::size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (nameInFile(task.path() / "comm") == processName) ++count;
  }
  return count;
}

// Runs the program, whose startFetchAndClose starts fetches from a server
// that never answers and then closes the window; ends the child process
// with 0 when the run gave 0 before the server's silence was half over and
// left no thread behind (the fetches' threads were joined). A program that
// waited for the server, or let its threads run on, ends with 1 and says
// why.
[[noreturn]] void closeDuringFetches(
    const std::function<void(MainWindow&, const std::string& link)>& startFetchAndClose) {
  // A script to spare, so that the server's thread still waits for a
  // connection when the fetches hang up.
  const testing::Script silence{testing::pauseFor(ServerSilence)};
  testing::RawHttpServer silent({silence, silence, silence});
  const std::string link = "http://127.0.0.1:" + std::to_string(silent.port()) + "/s/";
  const std::size_t threadsBefore = threadsOfOurOwn();
  std::chrono::steady_clock::time_point closed;
  int code = -1;
  {
    ModuleFetcher fetcher(besideProgram(DROVANE_CURL_FETCH_MODULE));
    whenWindowActive([&](MainWindow& window) {
      startFetchAndClose(window, link);
      closed = std::chrono::steady_clock::now();
    });
    code = runWindowProgram(fetcher, {});
  }
  const bool returnedInTime = std::chrono::steady_clock::now() - closed < ServerSilence / 2;
  const std::size_t threadsAfter = threadsOfOurOwn();
  if (code != 0 || !returnedInTime || threadsAfter != threadsBefore) {
    std::fprintf(stderr, "exit code %d, returned in time: %d, threads %zu before and %zu after\n", code,
                 returnedInTime, threadsBefore, threadsAfter);
    std::_Exit(1);
  }
  std::_Exit(0);
}

// Closed while a conversion waits for an answer that does not come, the
// program stops the fetch and returns from its run with 0.
TEST_F(WindowProgramInChildProcess, ClosingDuringAFetchStopsItAndReturnsWithZero) {
  EXPECT_EXIT(closeDuringFetches([](MainWindow& window, const std::string& link) {
                window.writeBoxText(EditBox::ShortLink, link + "x");
                QTest::mouseClick(findControl<QPushButton>(window, ShortToLongId), Qt::LeftButton);
                if (!window.conversionRunning()) std::_Exit(3);
                pressEscape();
              }),
              ::testing::ExitedWithCode(0), "");
}

// Ctrl+B opens the batch window beside the main window. Closing the main
// window while a batch waits for answers that do not come closes the batch
// window with it, stops the batch's fetches and returns with 0.
TEST_F(WindowProgramInChildProcess, ClosingTheMainWindowDuringABatchStopsItAndReturnsWithZero) {
  EXPECT_EXIT(
      {
        QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        closeDuringFetches([](MainWindow& window, const std::string& link) {
          QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
          BatchWindow* batch = nullptr;
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<BatchWindow*>(widget)) batch = found;
          }
          if (batch == nullptr || !batch->isVisible()) std::_Exit(3);
          batch->useText(QString::fromStdString(link + "Silent1 " + link + "Silent2"));
          QTest::mouseClick(batch->findChild<QPushButton*>(QStringLiteral("batch_start")), Qt::LeftButton);
          if (!batch->commands().running()) std::_Exit(4);
          window.close();
        });
      },
      ::testing::ExitedWithCode(0), "");
}

// On a screen smaller than the window, the centring formula gives negative
// coordinates, and the window is placed there, partly off the screen. (Qt's
// offscreen platform nudges such a window back by its frame once shown, so
// the placement is checked as the window asks for it.)
TEST_F(WindowProgramInChildProcess, IsPlacedCentredOnAScreenSmallerThanTheWindow) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString config = directory.filePath("screens.json");
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 400, "height": 100,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  environment.set("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toStdString());
  EXPECT_EXIT(
      {
        ModuleFetcher fetcher(besideProgram(DROVANE_CURL_FETCH_MODULE));
        QtClipboard clipboard;
        const MainWindow window(fetcher, clipboard, realEnv());
        const bool centred = QGuiApplication::primaryScreen()->size() == QSize(400, 100) &&
                             window.frameGeometry() == QRect(-40, -38, 481, 177);
        std::_Exit(centred ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A window that cannot be made is reported in an error box, then the
// process ends with -1 (255 as the shell sees it).
TEST_F(WindowProgramInChildProcess, StartupFailureShowsAnErrorBoxAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        MessageBoxAnswerer answerer;
        const int code = failStartup();
        const bool boxRight = answerer.seen().size() == 1 &&
                              answerer.seen()[0].title == QString::fromUtf8(u8"错误") &&
                              answerer.seen()[0].icon == QMessageBox::Critical &&
                              answerer.seen()[0].buttons == QMessageBox::Ok;
        std::_Exit(boxRight ? code : 3);
      },
      ::testing::ExitedWithCode(255), "");
}

TEST(WindowProgramOptions, ReadsTheOptionsAndIgnoresEverythingElse) {
  const struct {
    QStringList arguments;
    bool help;
    bool version;
    QString screenshot;
    bool closeAfterFirstPaint;
    bool batch = false;
    QString batchFile = {};
  } cases[] = {
      {{"drovane"}, false, false, "", false},
      {{"drovane", "--screenshot", "a.png"}, false, false, "a.png", false},
      {{"drovane", "--close-after-first-paint"}, false, false, "", true},
      {{"drovane", "--unknown", "file:///x", "-h", "--close-after-first-paint"}, true, false, "", true},
      {{"drovane", "--help"}, true, false, "", false},
      {{"drovane", "x", "--version"}, false, true, "", false},
      {{"--version"}, false, false, "", false},
      {{"drovane", "--batch"}, false, false, "", false, true, ""},
      {{"drovane", "--batch", "post.txt", "more.txt"}, false, false, "", false, true, "post.txt"},
      {{"drovane", "links.csv", "--batch"}, false, false, "", false, true, "links.csv"},
  };
  for (const auto& c : cases) {
    const WindowProgramOptions options = parseWindowProgramOptions(c.arguments);
    const std::string arguments = c.arguments.join(' ').toStdString();
    EXPECT_EQ(options.help, c.help) << arguments;
    EXPECT_EQ(options.version, c.version) << arguments;
    EXPECT_EQ(options.screenshotPath, c.screenshot) << arguments;
    EXPECT_EQ(options.closeAfterFirstPaint, c.closeAfterFirstPaint) << arguments;
    EXPECT_EQ(options.batch, c.batch) << arguments;
    EXPECT_EQ(options.batchFile, c.batchFile) << arguments;
  }
}

// The built program where no display can be reached: --help and --version
// answer and end with 0; anything else says why in one line and ends with 1
// instead of aborting inside Qt.
TEST(WindowProgramProcess, AnswersWithoutADisplay) {
  const struct {
    std::vector<std::string> arguments;
    const char* qpaPlatform;
    int exitCode;
    std::string outStart;
    std::string err;
  } cases[] = {
      {{"--help"}, nullptr, 0, "Usage: drovane [-h | --help] [--version] [--batch [FILE]]\n", ""},
      {{"-h", "--screenshot", "x.png"}, nullptr, 0, "Usage: drovane ", ""},
      {{"--version"}, nullptr, 0, "drovane " DROVANE_VERSION "\n", ""},
      {{}, nullptr, 1, "", "drovane: cannot connect to a display (DISPLAY is not set)\n"},
      {{"--screenshot", "x.png"}, "xcb", 1, "", "drovane: cannot connect to a display (DISPLAY is not set)\n"},
      {{"-platform", "xcb"}, "offscreen", 1, "", "drovane: cannot connect to a display (DISPLAY is not set)\n"},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) environment.clear(name);
    c.qpaPlatform ? environment.set("QT_QPA_PLATFORM", c.qpaPlatform) : environment.clear("QT_QPA_PLATFORM");
    const testing::ProcessResult result = testing::runProcess(DROVANE_WINDOW_PATH, c.arguments, "", ProcessLimit);
    const std::string label = c.arguments.empty() ? "(no arguments)" : c.arguments[0];
    EXPECT_EQ(result.exitCode, c.exitCode) << label << ": " << result.err;
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << label << ": " << result.out;
    if (c.outStart.empty()) {
      EXPECT_EQ(result.out, "") << label;
    }
    EXPECT_EQ(result.err, c.err) << label;
  }
}

// --help and --version whose output cannot be written say so and end with 1.
TEST(WindowProgramProcess, ReportsAWriteErrorOfItsAnswer) {
  for (const char* option : {"--help", "--version"}) {
    const testing::ProcessResult result = testing::runProcess(
        "/bin/sh", {"-c", std::string("exec \"$0\" ") + option + " >/dev/full", DROVANE_WINDOW_PATH}, "", ProcessLimit);
    EXPECT_EQ(result.exitCode, 1) << option;
    EXPECT_EQ(result.err, "drovane: write error: No space left on device\n") << option;
  }
}

// The size of the window's client area on this platform, frame taken off.
QSize clientAreaSize() {
  ModuleFetcher fetcher(besideProgram(DROVANE_CURL_FETCH_MODULE));
  QtClipboard clipboard;
  MainWindow window(fetcher, clipboard, realEnv());
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  return window.size();
}

// The built program itself: a developer run that saves the painted window
// and then closes it as Esc does ends with 0 and leaves the image.
TEST(WindowProgramProcess, ScreenshotRunSavesTheWindowAndEndsWithZero) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString path = directory.filePath("window.png");
  const testing::ProcessResult result =
      testing::runProcess(DROVANE_WINDOW_PATH, {"--screenshot", path.toStdString()}, "", ProcessLimit);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const QImage image(path);
  EXPECT_EQ(image.size(), clientAreaSize());
}

// --batch opens the batch window alone, with the file's links listed; its
// closing ends the program.
TEST(WindowProgramProcess, BatchOpensTheBatchWindowWithTheFilesLinks) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  testing::ScopedEnvironment environment;
  environment.set("XDG_CONFIG_HOME", directory.path().toStdString());
  const QString links = directory.filePath("post.txt");
  QFile file(links);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("see http://a.example/s/Aa1 and http://b.example/share/link?shareid=1&uk=2\n");
  file.close();
  const QString path = directory.filePath("batch.png");
  const testing::ProcessResult result = testing::runProcess(
      DROVANE_WINDOW_PATH, {"--batch", links.toStdString(), "--screenshot", path.toStdString()}, "", ProcessLimit);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(QImage(path).isNull());
}

TEST(WindowProgramProcess, CloseAfterFirstPaintEndsWithZero) {
  const testing::ProcessResult result =
      testing::runProcess(DROVANE_WINDOW_PATH, {"--close-after-first-paint"}, "", ProcessLimit);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(result.timedOut);
}

}  // namespace
}  // namespace drovane
