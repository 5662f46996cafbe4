// Which controls the batch window offers, and what its status line says,
// as a run comes and goes and when the HTTP client is missing.
#include "ui/batch/batch_view_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/ui/fake_window.h"
#include "testsupport/ui/fake_window_thread.h"
#include "testsupport/ui/memory_settings_store.h"
#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

// Two links, so the input yields two rows.
const std::string TwoLinks = "http://one.example/s/AAA1 http://two.example/s/BBB2";

// Drops every notification; the tests read viewStateOf directly instead.
class SilentView : public BatchView {
 public:
  void rowsReplaced() override {}
  void rowsChanged(std::size_t, std::size_t) override {}
  void summaryChanged() override {}
};

class BatchViewStateTest : public ::testing::Test {
 protected:
  // The commands go first, while the fetcher, loop and env they were built over still exist.
  // Releasing any held answers then lets env join the worker threads.
  void TearDown() override {
    commands.reset();
    fetcher.release();
    env.joinWorkers();
  }

  void open() {
    // Deferred to each test, so a test can set up the fetcher first (e.g. make it miss its client
    // file) before the commands are built over it.
    commands = std::make_unique<BatchCommands>(BatchServices{view, clipboard, loop, store, env, thread.windowThread()});
  }

  testing::ScreenState screen{};
  testing::FakeClipboard clipboard{screen};
  // Every request gets a 404 page, so the run's two rows end failed and Retry failed becomes
  // available.
  testing::FakeFetcher fetcher{FetchOutcome{"<html>gone</html>", FetchFailure::None, 404}};
  testing::ManualEnv env;
  ThreadedFetchLoop loop{fetcher, env};
  testing::FakeWindowThread thread;
  testing::MemorySettingsStore store;
  SilentView view;
  std::unique_ptr<BatchCommands> commands;
};

struct Controls {
  bool inputOpen, start, cancel, retryFailed;
  // The defaulted comparison and the printer below let EXPECT_EQ compare and report all four flags
  // at once.
  bool operator==(const Controls&) const = default;
};

Controls controlsOf(const BatchViewState& state) {
  return {state.inputOpen, state.startEnabled, state.cancelEnabled, state.retryFailedEnabled};
}

std::ostream& operator<<(std::ostream& out, const Controls& c) {
  return out << "input " << c.inputOpen << ", start " << c.start << ", cancel " << c.cancel << ", retry "
             << c.retryFailed;
}

TEST_F(BatchViewStateTest, StartAndCancelFollowTheRun) {
  open();
  EXPECT_EQ(controlsOf(viewStateOf(*commands)), (Controls{true, false, false, false})) << "no rows";
  ASSERT_TRUE(commands->useText(TwoLinks));
  EXPECT_EQ(controlsOf(viewStateOf(*commands)), (Controls{true, true, false, false})) << "rows waiting";
  EXPECT_EQ(viewStateOf(*commands).status, "");

  // Holding answers keeps the run going long enough to check the running state.
  fetcher.holdAnswers();
  ASSERT_TRUE(commands->start());
  EXPECT_EQ(controlsOf(viewStateOf(*commands)), (Controls{false, false, true, false})) << "running";

  fetcher.release();
  // Runs the tasks posted to the window thread until the run ends. The cap of 100 turns makes a
  // stuck run fail the assertion below instead of hanging the test.
  for (int turn = 0; turn < 100 && commands->running(); ++turn) {
    if (thread.waitForPostedTask(30s)) thread.runPostedTasks();
  }
  ASSERT_FALSE(commands->running());
  EXPECT_EQ(controlsOf(viewStateOf(*commands)), (Controls{true, false, false, true})) << "both failed";
}

// Said as the window opens, and kept beside what a copy says; no run starts,
// so nothing is fetched and nothing is printed for each link.
TEST_F(BatchViewStateTest, AMissingClientIsSaidAtOnceAndStartsNothing) {
  // Set before open, so the commands are built over a fetcher already missing its client file.
  fetcher.missClientFile("/usr/lib/drovane/libdrovane_curl_fetch.so");
  open();
  ASSERT_TRUE(commands->useText(TwoLinks));
  const BatchViewState state = viewStateOf(*commands);
  EXPECT_EQ(controlsOf(state), (Controls{true, false, false, false}));
  EXPECT_EQ(state.status, missingClientText("/usr/lib/drovane/libdrovane_curl_fetch.so"));
  // Neither start nor retry begins anything while the client is missing.
  EXPECT_FALSE(commands->start());
  EXPECT_FALSE(commands->retryFailed());
  EXPECT_TRUE(fetcher.requests().empty());

  // A copy's own message is joined after the missing-client text rather than replacing it.
  ASSERT_TRUE(commands->copyTable());
  EXPECT_EQ(viewStateOf(*commands).status,
            bothTexts(missingClientText("/usr/lib/drovane/libdrovane_curl_fetch.so"), TableCopiedText));
}

TEST(MissingClientText, NamesTheFileAsTheWindowCanShowIt) {
  struct Case {
    std::string file;
    std::string text;
  };
  // 无法加载 HTTP 模块 / ：缺少 / ，不能转换链接
  const std::string cannotLoad = "\xCE\xDE\xB7\xA8\xBC\xD3\xD4\xD8 HTTP \xC4\xA3\xBF\xE9";
  const std::string missing = "\xA3\xBA\xC8\xB1\xC9\xD9 ";
  const std::string cannotConvert = "\xA3\xAC\xB2\xBB\xC4\xDC\xD7\xAA\xBB\xBB\xC1\xB4\xBD\xD3";
  // An ASCII name stays as given, a multi-byte character becomes one question mark, and an empty
  // name drops the ColonMissing part.
  const Case cases[] = {
      {"libcurl.so.4", cannotLoad + missing + "libcurl.so.4" + cannotConvert},
      {"/home/\xE7\x8E\x8B/lib.so", cannotLoad + missing + "/home/?/lib.so" + cannotConvert},
      {"", cannotLoad + cannotConvert},
  };
  for (const Case& c : cases) EXPECT_EQ(missingClientText(c.file), c.text) << c.file;
}

}  // namespace
}  // namespace drovane
