/*
 * Tests PacedBatchView against a DrawingLog that records every call it receives as text. A
 * ManualEnv supplies the clock, and a FakeWindowThread holds the posted wake-ups until a test runs
 * them. Each test flips `running`, reports changes, moves the clock, and then compares both what
 * reached the log since its last look and the delays the view asked for.
 */
#include "ui/batch/paced_batch_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/manual_env.h"
#include "testsupport/ui/fake_window_thread.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;
using testing::FakeWindowThread;
using testing::ManualEnv;
using Drawings = std::vector<std::string>;

class DrawingLog : public BatchView {
 public:
  void rowsReplaced() override { drawings.push_back("replaced"); }
  void rowsChanged(std::size_t first, std::size_t last) override {
    drawings.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
  }
  void summaryChanged() override { drawings.push_back("summary"); }

  Drawings drawings;
};

class PacedBatchViewTest : public ::testing::Test {
 protected:
  // Rows first..last changed, and with them the summary, as the batch
  // commands tell it.
  void change(std::size_t first, std::size_t last) {
    view->rowsChanged(first, last);
    view->summaryChanged();
  }

  // std::exchange hands back the log and leaves it empty, so each look sees only what was drawn
  // since the previous one.
  Drawings drawnSinceLastLook() { return std::exchange(log.drawings, {}); }

  DrawingLog log;
  ManualEnv env;
  FakeWindowThread thread;
  // The lambda reads this flag on every call, so a test can start or end a run between two changes
  // just by assigning it.
  bool running = false;
  // Held by unique_ptr so that AWakeUpAfterTheViewWentDrawsNothing can destroy the view while its
  // wake-up is still pending.
  std::unique_ptr<PacedBatchView> view = std::make_unique<PacedBatchView>(
      log, env, thread.windowThread().postAfter, [this] { return running; });
};

TEST_F(PacedBatchViewTest, OutsideARunEveryChangeIsDrawnAtOnce) {
  change(2, 4);
  change(0, 0);
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 2-4", "summary", "rows 0-0", "summary"}));
  EXPECT_TRUE(thread.delays().empty());
}

TEST_F(PacedBatchViewTest, DuringARunChangesAreGatheredUntilTheIntervalHasPassed) {
  running = true;
  change(0, 9);  // the run starts: drawn at once
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 0-9", "summary"}));

  // 20ms after the last drawing, so the interval has 50 - 20 = 30ms left, which is the delay the
  // wake-up is posted with.
  env.advance(20ms);
  change(5, 5);
  change(2, 2);
  view->summaryChanged();
  EXPECT_EQ(drawnSinceLastLook(), Drawings{});
  EXPECT_EQ(thread.delays(), std::vector{30ms});  // one wake-up, for the rest of the interval

  env.advance(30ms);
  EXPECT_EQ(thread.runDelayedTasks(), 1u);
  // Rows 5 and 2 were gathered into one range, 2-5, and the three summary changes came out as one.
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 2-5", "summary"}));

  env.advance(RedrawInterval);
  change(7, 7);  // the last drawing is an interval old
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 7-7", "summary"}));
}

TEST_F(PacedBatchViewTest, ATimerThatRingsEarlyIsSetAgainForTheRest) {
  running = true;
  change(0, 9);
  // Reported at the same moment as the run's first drawing, so this change is gathered and its
  // wake-up is posted for the whole 50ms.
  change(3, 3);
  drawnSinceLastLook();

  env.advance(45ms);
  // At 45ms the wake-up runs 5ms early, so nothing is drawn and a new wake-up is asked for the
  // rest: delays() then holds only 5ms.
  thread.runDelayedTasks();
  EXPECT_EQ(drawnSinceLastLook(), Drawings{});
  EXPECT_EQ(thread.delays(), std::vector{5ms});

  env.advance(5ms);
  thread.runDelayedTasks();
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 3-3", "summary"}));
}

TEST_F(PacedBatchViewTest, TheRunsEndIsDrawnAtOnceWithWhatWasGathered) {
  running = true;
  change(0, 9);
  change(4, 4);
  drawnSinceLastLook();

  running = false;
  // Row 4, gathered during the run, lies inside 0-9, and the log shows a single range and a single
  // summary for both.
  change(0, 9);
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 0-9", "summary"}));
  thread.runDelayedTasks();  // the wake-up finds nothing left to draw
  EXPECT_EQ(drawnSinceLastLook(), Drawings{});
}

TEST_F(PacedBatchViewTest, NewRowsDropWhatWasGatheredOfTheOldOnes) {
  running = true;
  change(0, 9);
  change(8, 8);
  running = false;
  // The gathered row 8 never appears in the log: only the run's first drawing comes before
  // "replaced".
  view->rowsReplaced();
  view->summaryChanged();
  EXPECT_EQ(drawnSinceLastLook(), (Drawings{"rows 0-9", "summary", "replaced", "summary"}));
}

TEST_F(PacedBatchViewTest, AWakeUpAfterTheViewWentDrawsNothing) {
  running = true;
  change(0, 9);
  change(1, 1);
  drawnSinceLastLook();
  view.reset();
  env.advance(RedrawInterval);
  // The wake-up still runs, as the count of 1 shows, but with the view destroyed it reaches
  // nothing and draws nothing.
  EXPECT_EQ(thread.runDelayedTasks(), 1u);
  EXPECT_EQ(drawnSinceLastLook(), Drawings{});
}

}  // namespace
}  // namespace drovane
