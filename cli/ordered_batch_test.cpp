#include "cli/ordered_batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drovane {
namespace {

struct BatchRun {
  std::vector<std::string> emitted;
  std::size_t mostAhead = 0;  // the most links read but not yet emitted
  std::size_t concurrent = 0;  // the most conversions running at once
};

// Links "0".."count-1"; each conversion takes a varying time so that later
// links often finish before earlier ones.
BatchRun runBatch(std::size_t count, int workers) {
  BatchRun run;
  std::size_t nextLink = 0;
  std::atomic<std::size_t> running = 0;
  std::mutex concurrentMutex;
  const BatchSteps steps{
      [&]() -> std::optional<InputLine> {
        if (nextLink == count) return std::nullopt;
        return InputLine{std::to_string(nextLink++), false};
      },
      [&](const InputLine& line) {
        const std::size_t now = ++running;
        {
          std::lock_guard lock(concurrentMutex);
          run.concurrent = std::max(run.concurrent, now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(line.text) * 7 % 5));
        --running;
        return LinkReport{line.text, Outcome::Converted, "converted " + line.text, {}, 200};
      },
      [&](const LinkReport& report, BatchProgress progress) {
        run.emitted.push_back(report.link);
        EXPECT_EQ(progress.done, run.emitted.size());
        run.mostAhead = std::max(run.mostAhead, progress.read - progress.done);
      },
  };
  EXPECT_TRUE(runOrderedBatch(steps, workers));
  return run;
}

std::vector<std::string> expectedLinks(std::size_t count) {
  std::vector<std::string> links;
  for (std::size_t i = 0; i < count; ++i) links.push_back("converted " + std::to_string(i));
  return links;
}

TEST(OrderedBatchTest, ReportsComeInInputOrderWhateverOrderTheyFinishIn) {
  for (int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    const BatchRun run = runBatch(200, workers);
    EXPECT_EQ(run.emitted, expectedLinks(200));
    EXPECT_LE(run.concurrent, static_cast<std::size_t>(workers));
  }
}

TEST(OrderedBatchTest, WorkersRunInParallel) {
  EXPECT_GT(runBatch(200, 8).concurrent, 1u);
}

// Memory stays bounded however long the batch: links are read only a little
// ahead of the output.
TEST(OrderedBatchTest, ReadsOnlyALittleAheadOfTheOutput) {
  const int workers = 4;
  EXPECT_LE(runBatch(500, workers).mostAhead, static_cast<std::size_t>(workers) * 4);
}

TEST(OrderedBatchTest, EmptySourceEmitsNothing) {
  EXPECT_TRUE(runBatch(0, 4).emitted.empty());
}

}  // namespace
}  // namespace drovane
