// The batch window and its ways in under Qt's offscreen platform: pasted
// text listed and converted into the table, cancel, the keys, saves through
// the file dialog, kept settings, and Ctrl+B and drops on the main window.
#include "ui/qt/batch_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <thread>

#include "env/real_env.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/scratch_folder.h"
#include "testsupport/two_way_page.h"
#include "testsupport/ui/memory_settings_store.h"
#include "ui/batch/batch_texts.h"
#include "ui/batch/reason_texts.h"
#include "ui/batch/setting_texts.h"
#include "ui/qt/elided_label.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_settings_store.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/rate_box.h"
#include "ui/qt/window_test_support.h"

namespace drovane {
namespace {

using testing::FakeFetcher;
using testing::handlePostedEvents;
using testing::LongLinkFromPage;
using testing::ManualEnv;
using testing::MemorySettingsStore;
using testing::ScratchFolder;
using testing::ShortLinkFromPage;
using testing::TwoWayPage;
using testing::waitUntil;

// Three links on hosts of their own, so that no host's pace holds one back.
const QString Post = QString::fromUtf8(
    u8"分享 http://a.example/s/Aa1 提取码: abcd\n"
    u8"【http://b.example/share/link?shareid=1&uk=2】 and http://c.example/s/Cc3。");

class BatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<BatchWindow>(loop, clipboard, store, env);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void TearDown() override {
    fetcher.release();
    window.reset();
    // The runs' threads end on their own once every wait they ask for
    // passes; they are joined before the fetcher goes.
    std::jthread passer([this](std::stop_token stop) {
      while (!stop.stop_requested()) env.letNextSleepPass(stop);
    });
    env.joinWorkers();
  }

  template <typename Control = QWidget>
  Control* control(const char* name) const {
    return window->findChild<Control*>(QString::fromLatin1(name));
  }

  void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

  QString cell(int row, BatchColumn column) const {
    const QAbstractItemModel* model = control<QTableView>("batch_table")->model();
    return model->data(model->index(row, static_cast<int>(column))).toString();
  }

  // Every wait that the run asks for (a host's turn, a retry's pause)
  // passes as soon as it is asked for.
  void letWaitsPass() {
    if (env.sleepers() > 0) env.letNextSleepPass();
  }

  bool runEnds() {
    return waitUntil([this] {
      letWaitsPass();
      return !window->commands().running();
    });
  }

  // Answers the save dialog that the next command opens with file, of the
  // kind at place kind in its list, and, when file is there already, the
  // dialog's question whether to replace it with Yes.
  static void answerSaveDialog(const QString& file, int kind = 0) {
    QTimer::singleShot(0, [file, kind] {
      ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }));
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // Chosen as a user chooses it, in the list of kinds.
      auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(kinds, nullptr);
      kinds->setCurrentIndex(kind);
      emit kinds->activated(kind);
      emit kinds->textActivated(kinds->itemText(kind));
      dialog->selectFile(file);
      if (QFileInfo::exists(file)) {
        QTimer::singleShot(0, [] {
          ASSERT_TRUE(waitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }));
          qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::Yes)->click();
        });
      }
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }

  // The first link with its code, as a post would give it again.
  QString convertedPost() const {
    return QString::fromStdString(LongLinkFromPage + " 提取码: abcd\r\n" + ShortLinkFromPage + "\r\n" + LongLinkFromPage +
                                  "\r\n");
  }

  ManualEnv env;
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  ThreadedFetchLoop loop{fetcher, env};
  QtClipboard clipboard;
  MemorySettingsStore store;
  std::unique_ptr<BatchWindow> window;
};

TEST_F(BatchWindowTest, PastedLinksAreListedThenConvertedIntoTheTable) {
  QTest::mouseClick(control("batch_input"), Qt::LeftButton);
  control<QPlainTextEdit>("batch_input")->insertPlainText(Post);
  EXPECT_EQ(control<QLabel>("batch_found")->text(), fromGbk(foundLinksText(3)));
  EXPECT_EQ(control<QTableView>("batch_table")->model()->rowCount(), 3);
  EXPECT_EQ(cell(1, BatchColumn::Link), "http://b.example/share/link?shareid=1&uk=2");
  EXPECT_EQ(cell(0, BatchColumn::Code), "abcd");
  EXPECT_EQ(cell(1, BatchColumn::Code), "");
  EXPECT_EQ(cell(0, BatchColumn::State), fromGbk(stateName(RowState::Waiting)));
  EXPECT_TRUE(fetcher.requests().empty());

  click("batch_start");
  ASSERT_TRUE(runEnds());
  EXPECT_EQ(cell(0, BatchColumn::Result), QString::fromStdString(LongLinkFromPage));
  EXPECT_EQ(cell(1, BatchColumn::Result), QString::fromStdString(ShortLinkFromPage));
  EXPECT_EQ(cell(2, BatchColumn::State), fromGbk(stateName(RowState::Converted)));
  EXPECT_EQ(control<QProgressBar>("batch_progress")->value(), 3);
  EXPECT_EQ(control<QLabel>("batch_progress_text")->text(), fromGbk(progressText(3, 3, 0, std::nullopt)));
  EXPECT_FALSE(control<QPushButton>("batch_start")->isEnabled());

  click("batch_copy_results");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), convertedPost());
  EXPECT_EQ(control<QLabel>("batch_status")->text(), fromGbk(resultsCopiedText(3)));
}

TEST_F(BatchWindowTest, CancelStopsTheRunAndStartGoesOn) {
  fetcher.holdAnswers();
  window->useText(Post);
  click("batch_start");
  ASSERT_TRUE(fetcher.waitForRequests(3));
  EXPECT_TRUE(control<QPlainTextEdit>("batch_input")->isReadOnly());
  EXPECT_FALSE(control<QSpinBox>("batch_jobs")->isEnabled());
  click("batch_cancel");
  EXPECT_FALSE(window->commands().running());
  EXPECT_EQ(cell(0, BatchColumn::State), fromGbk(stateName(RowState::Waiting)));
  EXPECT_TRUE(control<QPushButton>("batch_start")->isEnabled());

  fetcher.release();
  click("batch_start");
  ASSERT_TRUE(runEnds());
  EXPECT_EQ(window->commands().countIn(RowState::Converted), 3u);
}

// Enter starts from anywhere but the text box; Esc closes this window, and
// its run with it.
TEST_F(BatchWindowTest, EnterStartsAndEscClosesAndStops) {
  fetcher.holdAnswers();
  window->useText(Post);
  control("batch_table")->setFocus();
  QTest::keyClick(control("batch_table"), Qt::Key_Return);
  ASSERT_TRUE(window->commands().running());
  QTest::keyClick(control("batch_table"), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->commands().running());
}

TEST_F(BatchWindowTest, SaveWritesTheFileTheDialogNames) {
  ScratchFolder folder{"batch-window"};
  const QString file = QString::fromStdString((folder.path() / "results.csv").string());
  window->useText(Post);
  click("batch_start");
  ASSERT_TRUE(runEnds());
  answerSaveDialog(file);
  click("batch_save");
  std::ifstream saved(file.toStdString());
  std::string header;
  std::getline(saved, header);
  EXPECT_EQ(header, "link,converted,code,outcome,reason,status,attempts\r");
  EXPECT_EQ(control<QLabel>("batch_status")->text(), fromGbk(savedText(file.toStdString())));
}

// A name typed without an ending gets the ending of the kind chosen, so
// that the file reads back as what it was saved as.
TEST_F(BatchWindowTest, SaveAddsTheChosenKindsEndingToANameWithoutOne) {
  ScratchFolder folder{"batch-window"};
  window->useText(Post);
  click("batch_start");
  ASSERT_TRUE(runEnds());
  answerSaveDialog(QString::fromStdString((folder.path() / "results").string()), 1);
  click("batch_save");
  EXPECT_FALSE(std::filesystem::exists(folder / "results"));
  std::ifstream saved(folder / "results.csv");
  std::string header;
  std::getline(saved, header);
  EXPECT_EQ(header, "link,converted,code,outcome,reason,status,attempts\r");
}

// Ctrl+Shift+C copies the results; Ctrl+S saves over a link into the file
// it names, and the link stays.
TEST_F(BatchWindowTest, KeysSaveThroughALinkAndCopyTheResults) {
  ScratchFolder folder{"batch-window"};
  testing::writeFile(folder / "results.txt", "an older, longer text that must not show through");
  std::filesystem::create_symlink("results.txt", folder / "link.txt");
  const QString link = QString::fromStdString((folder / "link.txt").string());
  window->useText(Post);
  click("batch_start");
  ASSERT_TRUE(runEnds());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(control("batch_table"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), convertedPost());
  EXPECT_EQ(control<QLabel>("batch_status")->text(), fromGbk(resultsCopiedText(3)));

  answerSaveDialog(link);
  QTest::keyClick(control("batch_table"), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
  EXPECT_EQ(QString::fromStdString(testing::fileText(folder / "results.txt")), convertedPost());
  EXPECT_EQ(control<QLabel>("batch_status")->text(), fromGbk(savedText(link.toStdString())));
}

// A click on a column's header sorts by it, a second the other way round;
// new input is shown in its own order again.
TEST_F(BatchWindowTest, HeaderClicksSortTheTable) {
  window->useText(QStringLiteral("http://c.example/s/C http://a.example/s/A http://b.example/s/B"));
  auto* header = control<QTableView>("batch_table")->horizontalHeader();
  const int link = static_cast<int>(BatchColumn::Link);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(link) + 5, 5));
  EXPECT_EQ(cell(0, BatchColumn::Link), "http://a.example/s/A");
  EXPECT_EQ(cell(2, BatchColumn::Link), "http://c.example/s/C");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(link) + 5, 5));
  EXPECT_EQ(cell(0, BatchColumn::Link), "http://c.example/s/C");
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

  window->useText(QStringLiteral("http://z.example/s/Z http://y.example/s/Y"));
  EXPECT_EQ(cell(0, BatchColumn::Link), "http://z.example/s/Z");
}

TEST_F(BatchWindowTest, EditedSettingsAreStored) {
  auto* jobs = control<QSpinBox>("batch_jobs");
  EXPECT_EQ(jobs->value(), 4);
  jobs->setValue(9);
  EXPECT_EQ(store.values["jobs"], "9");
  EXPECT_EQ(window->commands().settings().jobs, 9);
}

// A failed row's reason is in Chinese in its cell, its tooltip and the
// copied table, naming the peer; a saved CSV keeps the command line's words.
TEST_F(BatchWindowTest, ReasonsAreShownInChinese) {
  FetchOutcome refused{{}, FetchFailure::TlsFailed, 0};
  refused.details.peer = "a.example:443";
  refused.details.detail = FailureDetail::CertificateUntrusted;
  fetcher.answerWith(refused);
  window->useText(QStringLiteral("http://a.example/s/Aa1"));
  click("batch_start");
  ASSERT_TRUE(runEnds());
  // 证书不受信任（a.example:443）
  const QString reason = fromGbk("\xD6\xA4\xCA\xE9\xB2\xBB\xCA\xDC\xD0\xC5\xC8\xCE\xA3\xA8" "a.example:443\xA3\xA9");
  EXPECT_EQ(cell(0, BatchColumn::Reason), reason);
  const QAbstractItemModel* model = control<QTableView>("batch_table")->model();
  EXPECT_EQ(model->data(model->index(0, static_cast<int>(BatchColumn::Reason)), Qt::ToolTipRole).toString(), reason);
  click("batch_copy_table");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(reason)) << QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(window->commands().rows()[0].report.reason.rfind("certificate not trusted for a.example", 0), 0u);
}

// The rate box shows its value as the Win32 one does, and reads back what
// is typed by the same rule.
TEST_F(BatchWindowTest, TheRateBoxShowsNoBoundAndPlainNumbers) {
  auto* rate = control<RateBox>("batch_rate");
  for (double value : {0.0, 1.0, 1.5, 100.0}) {
    rate->setValue(value);
    EXPECT_EQ(rate->text(), fromGbk(rateText(value))) << value;
  }
  rate->selectAll();
  QTest::keyClicks(rate, QStringLiteral("2.5"));
  QTest::keyClick(rate, Qt::Key_Tab);
  EXPECT_EQ(window->commands().settings().rate, 2.5);
  QString noBound = fromGbk(NoBoundText);
  int position = 0;
  EXPECT_EQ(rate->validate(noBound, position), QValidator::Acceptable);
  EXPECT_EQ(rate->valueFromText(noBound), 0.0);
}

// The HTTP client missing is said as the window opens, in a status line
// that, however long, does not widen the window past the screen; Start
// stays off, so nothing is fetched.
TEST(BatchWindowWithoutClient, SaysSoAtOnceWithoutWideningTheWindow) {
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  const std::string file = "/opt/" + std::string(2000, 'x') + "/libdrovane_curl_fetch.so";
  fetcher.missClientFile(file);
  QtClipboard clipboard;
  MemorySettingsStore store;
  ManualEnv env;
  ThreadedFetchLoop loop(fetcher, env);
  BatchWindow window(loop, clipboard, store, env);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.useText(Post);
  handlePostedEvents();

  auto* status = window.findChild<ElidedLabel*>(QStringLiteral("batch_status"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->toolTip(), fromGbk(missingClientText(file)));
  EXPECT_LT(status->text().size(), status->toolTip().size());
  EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
  auto* start = window.findChild<QPushButton*>(QStringLiteral("batch_start"));
  EXPECT_FALSE(start->isEnabled());
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_FALSE(window.commands().running());
  EXPECT_TRUE(fetcher.requests().empty());
}

TEST(QtSettingsStore, KeepsValuesBetweenRunsAndDamageFallsBack) {
  ScratchFolder folder{"qt-settings"};
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.path().string()));
  {
    QtSettingsStore store;
    saveBatchSettings(store, {12, 3, 0.5, 1});
  }
  QtSettingsStore again;
  EXPECT_EQ(loadBatchSettings(again), (BatchSettings{12, 3, 0.5, 1}));
  again.write("jobs", "a dozen");
  EXPECT_EQ(loadBatchSettings(again).jobs, BatchSettings().jobs);
}

class MainWindowBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setBatchOpener([this](const BatchOpening& request) { opened.push_back(request); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Drags data over the short-link box and drops it there; whether the
  // drop was taken.
  bool drop(const QMimeData& data) {
    QLineEdit* box = window.findChild<QLineEdit*>(controlObjectName(0x16010031));
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    return dropped.isAccepted();
  }

  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  QtClipboard clipboard;
  MainWindow window{fetcher, clipboard, realEnv()};
  std::vector<BatchOpening> opened;
};

TEST_F(MainWindowBatchTest, CtrlBOpensTheBatchWindow) {
  QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], BatchOpening{});
}

TEST_F(MainWindowBatchTest, FilesAndTextsWithSeveralLinksGoToTheBatchWindow) {
  QLineEdit* box = window.findChild<QLineEdit*>(controlObjectName(0x16010031));
  const QString before = box->text();

  QMimeData several;
  several.setText(Post);
  EXPECT_TRUE(drop(several));
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/links.csv"))});
  EXPECT_TRUE(drop(file));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].text, Post.toStdString());
  EXPECT_EQ(opened[1].file, std::filesystem::path("/tmp/links.csv"));
  EXPECT_EQ(box->text(), before);

  // One link is the box's own business, as before.
  QMimeData one;
  one.setText(QStringLiteral("http://a.example/s/Aa1"));
  drop(one);
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace drovane
