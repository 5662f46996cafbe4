// The batch window's behaviour with a fake view, clipboard and settings
// store, against a fetcher that answers each link as the test says and a
// clock that moves only when the test moves it. The test's thread plays the
// window's: what a run posts waits until the test runs it.
#include "ui/batch/batch_commands.h"
#include "ui/batch/batch_view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/scratch_folder.h"
#include "testsupport/two_way_page.h"
#include "testsupport/ui/fake_window.h"
#include "testsupport/ui/fake_window_thread.h"
#include "testsupport/ui/memory_settings_store.h"
#include "ui/batch/batch_table.h"
#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;
using testing::FakeClipboard;
using testing::FakeWindowThread;
using testing::LongLinkFromPage;
using testing::ManualEnv;
using testing::MemorySettingsStore;
using testing::ScratchFolder;
using testing::ScreenState;
using testing::ShortLinkFromPage;
using testing::TwoWayPage;

// Answers a link by what its host says of it: "slow" hosts wait for
// release(), "gone" hosts answer 404 and "busy" hosts 503 while the server
// is down, and every other page converts both ways.
class HostScriptedFetcher : public PageFetcher {
 public:
  FetchOutcome fetch(std::string_view url) override {
    std::unique_lock lock(mutex_);
    requests_.emplace_back(url);
    mostInFlight_ = std::max(mostInFlight_, ++inFlight_);
    changed_.notify_all();
    if (url.find("slow") != std::string_view::npos) changed_.wait_for(lock, 30s, [this] { return released_; });
    --inFlight_;
    return answerFor(url);
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  void serverBack() {
    std::lock_guard lock(mutex_);
    down_ = false;
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The most fetches that were ever in flight together, to any hosts.
  int mostInFlight() const {
    std::lock_guard lock(mutex_);
    return mostInFlight_;
  }
  bool waitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [&] { return requests_.size() >= count; });
  }

 private:
  FetchOutcome answerFor(std::string_view url) const {
    if (down_ && url.find("gone") != std::string_view::npos) return {"", FetchFailure::None, 404};
    if (down_ && url.find("busy") != std::string_view::npos) return {"", FetchFailure::None, 503};
    return {TwoWayPage, FetchFailure::None, 200};
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> requests_;
  int inFlight_ = 0;
  int mostInFlight_ = 0;
  bool released_ = false;
  bool down_ = true;
};

class RecordingView : public BatchView {
 public:
  void rowsReplaced() override { ++replaced; }
  void rowsChanged(std::size_t first, std::size_t last) override { changed.emplace_back(first, last); }
  void summaryChanged() override { ++summaries; }

  int replaced = 0;
  std::vector<std::pair<std::size_t, std::size_t>> changed;
  int summaries = 0;
};

// Each link on a host of its own, so that no host's pace holds a fetch back.
const std::string Post =
    "\xC1\xB4\xBD\xD3\xA3\xBA http://one.example/s/AAA1 \xA1\xA2 http://slow.example/s/BBB2 "
    "[http://three.example/share/link?shareid=5&uk=6] http://gone.example/s/DDD4\xA1\xA3";

std::vector<RowState> statesOf(const BatchCommands& commands) {
  std::vector<RowState> states;
  for (const BatchRow& row : commands.rows()) states.push_back(row.state);
  return states;
}

// Declared so that each part outlives what uses it: the fetcher, the env and
// the loop outlive the run's threads, which the env joins, and the commands
// go first.
class BatchCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    commands.reset();
    fetcher.release();
    env.joinWorkers();
  }

  // Runs what the run posts, as the window's loop would, until done says
  // so; false if it never did.
  template <typename Done>
  bool runUntil(Done done) {
    for (int turn = 0; turn < 1000 && !done(); ++turn) {
      if (!thread.waitForPostedTask(30s)) return false;
      thread.runPostedTasks();
    }
    return done();
  }

  bool runToTheEnd() {
    return runUntil([this] { return !commands->running(); });
  }

  ScreenState screen{{}, {}, {}, {}, "earlier clipboard"};
  FakeClipboard clipboard{screen};
  HostScriptedFetcher fetcher;
  ManualEnv env;
  ThreadedFetchLoop loop{fetcher, env};
  FakeWindowThread thread;
  MemorySettingsStore store;
  RecordingView view;
  std::unique_ptr<BatchCommands> commands = std::make_unique<BatchCommands>(
      BatchServices{view, clipboard, loop, store, env, thread.windowThread()});
};

TEST_F(BatchCommandsTest, PastedTextIsListedBeforeAnythingIsFetched) {
  ASSERT_TRUE(commands->useText(Post));
  EXPECT_EQ(commands->rows().size(), 4u);
  EXPECT_EQ(statesOf(*commands), std::vector<RowState>(4, RowState::Waiting));
  EXPECT_EQ(commands->inputText(), foundLinksText(4));
  EXPECT_EQ(commands->progressText(), "");
  EXPECT_EQ(view.replaced, 1);
  EXPECT_TRUE(fetcher.requests().empty());

  ASSERT_TRUE(commands->useText("no links at all"));
  EXPECT_TRUE(commands->rows().empty());
  EXPECT_EQ(commands->inputText(), foundLinksText(0));
  EXPECT_FALSE(commands->start());
}

// Which controls take the user's actions, from an empty window through a
// text without links, which says so and offers no Start, to a run and its
// end with a failed row.
TEST_F(BatchCommandsTest, TheControlsFollowTheRowsAndTheRun) {
  using Enabled = std::vector<bool>;  // new input, Start, Cancel, Retry failed
  auto enabled = [this] {
    const BatchViewState state = viewStateOf(*commands);
    return Enabled{state.inputOpen, state.startEnabled, state.cancelEnabled, state.retryFailedEnabled};
  };
  EXPECT_EQ(enabled(), (Enabled{true, false, false, false})) << "no input yet";

  ASSERT_TRUE(commands->useText("\xC1\xB4\xBD\xD3\xA3\xBA http://pan.example/s/ /share/link?shareid=1"));
  EXPECT_EQ(commands->inputText(), "\xCE\xB4\xD5\xD2\xB5\xBD\xC1\xB4\xBD\xD3");  // 未找到链接
  EXPECT_EQ(enabled(), (Enabled{true, false, false, false})) << "a text without links";

  ASSERT_TRUE(commands->useText(Post));
  EXPECT_EQ(enabled(), (Enabled{true, true, false, false})) << "rows waiting";
  ASSERT_TRUE(commands->start());
  EXPECT_EQ(enabled(), (Enabled{false, false, true, false})) << "running";
  fetcher.release();
  ASSERT_TRUE(runToTheEnd());
  EXPECT_EQ(enabled(), (Enabled{true, false, false, true})) << "ended with a failed row";
}

// A file that cannot be read says so by the name the window gave it, where
// the count of links would be.
TEST_F(BatchCommandsTest, AFileThatCannotBeReadIsNamedAsTheWindowNamesIt) {
  ScratchFolder folder{"batch-commands"};
  ASSERT_TRUE(commands->useFile(folder.path() / "missing.txt", "\xCF\xC2\xD4\xD8.txt"));
  EXPECT_TRUE(commands->rows().empty());
  EXPECT_EQ(commands->inputText(), openFailedText("\xCF\xC2\xD4\xD8.txt: No such file or directory"));
}

TEST_F(BatchCommandsTest, StartConvertsEveryRowAndCopiesTheResultsInInputOrder) {
  fetcher.release();
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  EXPECT_TRUE(commands->running());
  EXPECT_FALSE(commands->useText("http://new.example/s/X")) << "new input during a run";
  ASSERT_TRUE(runToTheEnd());

  EXPECT_EQ(statesOf(*commands),
            (std::vector<RowState>{RowState::Converted, RowState::Converted, RowState::Converted, RowState::Failed}));
  const BatchRow& gone = commands->rows()[3];
  EXPECT_EQ(gone.report.status, 404);
  EXPECT_NE(gone.report.reason.find("404"), std::string::npos) << gone.report.reason;
  EXPECT_EQ(commands->progressText(), progressText(4, 4, 1, std::nullopt));
  EXPECT_FALSE(view.changed.empty());

  ASSERT_TRUE(commands->copyResults());
  EXPECT_EQ(screen.clipboard, LongLinkFromPage + "\r\n" + LongLinkFromPage + "\r\n" + ShortLinkFromPage + "\r\n");
  EXPECT_EQ(commands->statusText(), resultsCopiedText(3));
}

TEST_F(BatchCommandsTest, RetryFailedFetchesOnlyTheFailedRowsAgain) {
  fetcher.release();
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(runToTheEnd());
  ASSERT_EQ(commands->countIn(RowState::Failed), 1u);
  EXPECT_FALSE(commands->start()) << "nothing is waiting";

  fetcher.serverBack();
  const std::size_t asked = fetcher.requests().size();
  env.advance(1s);  // each host's pace carries over from the last run
  ASSERT_TRUE(commands->retryFailed());
  ASSERT_TRUE(runToTheEnd());
  EXPECT_EQ(commands->countIn(RowState::Converted), 4u);
  const std::vector<std::string> requests = fetcher.requests();
  EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(asked), requests.end()),
            std::vector<std::string>{"http://gone.example/s/DDD4"});
  EXPECT_FALSE(commands->retryFailed());
}

// Row 2 is held; row 1 finishes; row 3 finishes behind it but is handed on
// only in order, so a cancel finds it still in flight.
TEST_F(BatchCommandsTest, CancelKeepsFinishedRowsAndStartGoesOnWithTheRest) {
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(runUntil([this] { return commands->rows()[0].state == RowState::Converted; }));
  ASSERT_TRUE(commands->cancel());
  EXPECT_FALSE(commands->running());
  EXPECT_EQ(statesOf(*commands),
            (std::vector<RowState>{RowState::Converted, RowState::Waiting, RowState::Waiting, RowState::Waiting}));
  EXPECT_FALSE(commands->cancel());

  fetcher.release();
  fetcher.serverBack();
  ASSERT_TRUE(commands->start());
  {
    // Each host's pace carries over from the cancelled run, whose fetches
    // end when they will: every wait for a host's turn is let pass.
    std::jthread clock([this](std::stop_token stop) {
      while (env.letNextSleepPass(stop)) {
      }
    });
    ASSERT_TRUE(runToTheEnd());
  }
  EXPECT_EQ(commands->countIn(RowState::Converted), 4u);
  const std::vector<std::string> requests = fetcher.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "http://one.example/s/AAA1"), 1) << "a finished row ran again";
}

// Start pressed right after Cancel, while the cancelled run's fetches to one
// host are held: the new run's fetches wait behind them for places, so the
// host never has more than its bound in flight, and go on once they end.
TEST_F(BatchCommandsTest, StartRightAfterCancelKeepsToTheBoundOfFetchesToAHost) {
  store.values["rate"] = "0";
  commands = std::make_unique<BatchCommands>(BatchServices{view, clipboard, loop, store, env, thread.windowThread()});
  const int perHost = commands->settings().perHost;
  const auto jobs = static_cast<std::size_t>(commands->settings().jobs);
  ASSERT_LT(static_cast<std::size_t>(perHost), jobs);
  ASSERT_TRUE(commands->useText("http://slow.example/s/AAA1 http://slow.example/s/AAA2 http://slow.example/s/AAA3 "
                                "http://slow.example/s/AAA4 http://slow.example/s/AAA5"));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(fetcher.waitForRequests(static_cast<std::size_t>(perHost)));
  ASSERT_TRUE(commands->cancel());

  ASSERT_TRUE(commands->start());
  // Every worker of the new run has taken its row, and is on its way to the
  // fetcher.
  ASSERT_TRUE(runUntil([&] { return commands->countIn(RowState::Fetching) == jobs; }));
  EXPECT_EQ(fetcher.mostInFlight(), perHost);
  fetcher.release();
  ASSERT_TRUE(runToTheEnd());
  EXPECT_EQ(commands->countIn(RowState::Converted), 5u);
  EXPECT_EQ(fetcher.mostInFlight(), perHost);
}

TEST_F(BatchCommandsTest, AWindowClosedDuringARunHearsNothingMore) {
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(fetcher.waitForRequests(2));
  commands.reset();
  const std::size_t heard = view.changed.size();
  fetcher.release();
  env.joinWorkers();
  thread.runPostedTasks();
  EXPECT_EQ(view.changed.size(), heard);
}

TEST_F(BatchCommandsTest, TheTimeLeftFollowsThePaceOfTheRunSoFar) {
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(runUntil([this] { return commands->rows()[0].state == RowState::Converted; }));
  env.advance(10s);
  EXPECT_EQ(commands->progressText(), progressText(1, 4, 0, 30s));
  fetcher.release();
  ASSERT_TRUE(runToTheEnd());
  EXPECT_EQ(commands->progressText(), progressText(4, 4, 1, std::nullopt));
}

TEST_F(BatchCommandsTest, TheRunFollowsTheStoredRetries) {
  store.values["retries"] = "1";
  commands = std::make_unique<BatchCommands>(BatchServices{view, clipboard, loop, store, env, thread.windowThread()});
  ASSERT_TRUE(commands->useText("http://busy.example/s/E5"));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(env.waitForSleepers(1)) << "no retry wait";
  fetcher.serverBack();
  env.advance(1h);
  ASSERT_TRUE(runToTheEnd());
  EXPECT_EQ(commands->rows()[0].state, RowState::Converted);
  EXPECT_EQ(commands->rows()[0].report.attempts, 2);
}

TEST_F(BatchCommandsTest, ChangedSettingsAreKeptWithinTheirRanges) {
  EXPECT_EQ(commands->settings(), BatchSettings());
  commands->changeSettings({100, 2, 0.5, 3});
  EXPECT_EQ(commands->settings(), (BatchSettings{64, 2, 0.5, 3}));
  EXPECT_EQ(store.values["jobs"], "64");
  EXPECT_EQ(store.values["rate"], "0.5");
}

// A post's codes stand in the 提取码 column whether the post is pasted or
// opened as a text or a CSV file, and go with their links into the copy
// (GBK, as the window's texts) and both saves (UTF-8, as the command line
// writes them).
TEST_F(BatchCommandsTest, CodesGoFromThePostToTheCopyAndTheSaves) {
  fetcher.release();
  const std::string gbkLabel = "\xCC\xE1\xC8\xA1\xC2\xEB";  // 提取码
  const std::string post = "http://a.example/s/A " + gbkLabel + "\xA3\xBAk3m9\nhttp://b.example/s/B\n";
  ScratchFolder folder{"batch-codes"};
  testing::writeFile(folder.path() / "post.txt", post);
  testing::writeFile(folder.path() / "links.csv", "link,pwd\r\nhttp://a.example/s/A,k3m9\r\nhttp://b.example/s/B,\r\n");
  auto codeCells = [this] {
    std::vector<std::string> cells;
    for (const BatchRow& row : commands->rows()) cells.push_back(cellText(row, BatchColumn::Code));
    return cells;
  };
  const std::vector<std::string> codes{"k3m9", ""};
  ASSERT_TRUE(commands->useText(post));
  EXPECT_EQ(codeCells(), codes) << "pasted";
  ASSERT_TRUE(commands->useFile(folder.path() / "links.csv", "links.csv"));
  EXPECT_EQ(codeCells(), codes) << "a CSV file";
  ASSERT_TRUE(commands->useFile(folder.path() / "post.txt", "post.txt"));
  EXPECT_EQ(codeCells(), codes) << "a text file";

  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(runToTheEnd());
  ASSERT_TRUE(commands->copyResults());
  EXPECT_EQ(screen.clipboard, LongLinkFromPage + " " + gbkLabel + ": k3m9\r\n" + LongLinkFromPage + "\r\n");
  ASSERT_TRUE(commands->save(folder.path() / "out.txt", "out.txt"));
  EXPECT_EQ(testing::fileText(folder.path() / "out.txt"), LongLinkFromPage + " 提取码: k3m9\r\n" + LongLinkFromPage + "\r\n");
  ASSERT_TRUE(commands->save(folder.path() / "out.csv", "out.csv"));
  EXPECT_EQ(testing::fileText(folder.path() / "out.csv"),
            "link,converted,code,outcome,reason,status,attempts\r\nhttp://a.example/s/A," + LongLinkFromPage +
                ",k3m9,converted,,200,1\r\nhttp://b.example/s/B," + LongLinkFromPage + ",,converted,,200,1\r\n");
}

TEST_F(BatchCommandsTest, CopiesAndSavesSayHowTheyWent) {
  fetcher.release();
  ASSERT_TRUE(commands->useText(Post));
  ASSERT_TRUE(commands->start());
  ASSERT_TRUE(runToTheEnd());

  clipboard.refuseOpen = true;
  EXPECT_FALSE(commands->copyTable());
  EXPECT_EQ(commands->statusText(), CopyFailedText);
  EXPECT_EQ(screen.clipboard, "earlier clipboard");
  clipboard.refuseOpen = false;
  EXPECT_TRUE(commands->copyTable());
  EXPECT_EQ(commands->statusText(), TableCopiedText);
  EXPECT_EQ(std::count(screen.clipboard.begin(), screen.clipboard.end(), '\n'), 5);

  ScratchFolder folder{"batch-commands"};
  ASSERT_TRUE(commands->save(folder.path() / "out.csv", "out.csv"));
  EXPECT_EQ(commands->statusText(), savedText("out.csv"));
  EXPECT_FALSE(commands->save(folder.path() / "missing" / "out.txt", "\xCF\xC2\xD4\xD8/out.txt"));
  // 下载/out.txt: 文件夹不存在
  EXPECT_EQ(commands->statusText(), saveFailedText("\xCF\xC2\xD4\xD8/out.txt: \xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB\xB4\xE6\xD4\xDA"));
}

}  // namespace
}  // namespace drovane
