#include "batch/ordered_batch.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/manual_env.h"

namespace drovane {
namespace {

using testing::ManualEnv;

// Links "0", "1" and so on up to count - 1, then the end; counts the links
// taken.
struct NumberedLinks {
  std::size_t count;
  std::size_t taken = 0;

  std::optional<BatchItem> next() {
    if (taken == count) return std::nullopt;
    return BatchItem{InputLine{std::to_string(taken++)}};
  }
};

struct BatchRun {
  BatchEnd end = BatchEnd::Finished;
  std::size_t taken = 0;  // links taken from the source
  std::vector<std::string> emitted;
  std::size_t concurrent = 0;  // the most conversions running at once
  bool sawTotal = false;
};

// Lets every sleep on env pass, earliest wake-up first, on a thread of its
// own, until it goes.
class ClockPlayer {
 public:
  explicit ClockPlayer(ManualEnv& env)
      : thread_([&env](std::stop_token stop) {
          while (!stop.stop_requested()) env.letNextSleepPass(stop);
        }) {}

 private:
  std::jthread thread_;
};

// Links "0".."count-1" on workers of env; each conversion sleeps a varying
// time so that later links often finish before earlier ones.
BatchRun runBatchOn(ManualEnv& env, std::size_t count, int workers) {
  BatchRun run;
  const ClockPlayer player(env);
  NumberedLinks links{count};
  std::atomic<std::size_t> running = 0;
  std::mutex concurrentMutex;
  const BatchSteps steps{
      [&] { return links.next(); },
      [&](const InputLine& line) {
        const std::size_t now = ++running;
        {
          std::lock_guard lock(concurrentMutex);
          run.concurrent = std::max(run.concurrent, now);
        }
        env.sleepFor(std::chrono::milliseconds(std::stoi(line.text) * 7 % 5));
        --running;
        return LinkReport{line.text, Outcome::Converted, "converted " + line.text, {}, 200};
      },
      [&](const LinkReport& report, const std::any&, BatchProgress progress) {
        run.emitted.push_back(report.link);
        EXPECT_EQ(progress.done, run.emitted.size());
        // The total is never a guess: unknown, or the true count.
        if (progress.total) {
          EXPECT_EQ(*progress.total, count);
        }
        if (run.sawTotal) {
          EXPECT_TRUE(progress.total) << "a known total went away";
        }
        run.sawTotal = run.sawTotal || progress.total.has_value();
      },
  };
  run.end = runOrderedBatch(steps, workers, env);
  run.taken = links.taken;
  return run;
}

// As runBatchOn, with every worker to be had, to the end.
BatchRun runBatch(std::size_t count, int workers) {
  ManualEnv env;
  BatchRun run = runBatchOn(env, count, workers);
  EXPECT_EQ(run.end, BatchEnd::Finished);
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

// Of two workers, the one that takes link 0 holds it until the other has
// converted every other link and come back to find the input's end, which
// it does only once their reports are stored. So each report but the last
// is handed back with the next one already waiting.
TEST(OrderedBatchTest, SaysWhenTheNextReportIsAlreadyWaiting) {
  NumberedLinks links{4};
  std::mutex mutex;
  std::condition_variable inputEnded;
  bool ended = false;
  std::vector<bool> nextReady;
  const BatchSteps steps{
      [&] {
        std::optional<BatchItem> line = links.next();
        if (!line) {
          {
            std::lock_guard lock(mutex);
            ended = true;
          }
          inputEnded.notify_all();
        }
        return line;
      },
      [&](const InputLine& line) {
        if (line.text == "0") {
          std::unique_lock lock(mutex);
          EXPECT_TRUE(inputEnded.wait_for(lock, std::chrono::seconds(10), [&] { return ended; }));
        }
        return LinkReport{line.text, Outcome::Converted, line.text, {}, 200};
      },
      [&](const LinkReport&, const std::any&, BatchProgress progress) { nextReady.push_back(progress.nextReady); },
  };
  ManualEnv env;
  EXPECT_EQ(runOrderedBatch(steps, 2, env), BatchEnd::Finished);
  EXPECT_EQ(nextReady, (std::vector<bool>{true, true, true, false}));
}

// What rides along with a link (a CSV record, a table row) comes back with
// its own report, and is moved there, never copied: a batch of large
// records must not pay for them once per link.
TEST(OrderedBatchTest, EachPayloadComesBackWithItsLinkUncopied) {
  struct Record {
    std::string text;
    std::shared_ptr<std::atomic<int>> copies = std::make_shared<std::atomic<int>>(0);
    explicit Record(std::string t) : text(std::move(t)) {}
    Record(const Record& other) : text(other.text), copies(other.copies) { ++*copies; }
    Record(Record&&) = default;
  };
  const auto copies = std::make_shared<std::atomic<int>>(0);
  NumberedLinks links{100};
  std::vector<std::string> emitted;
  const BatchSteps steps{
      [&]() -> std::optional<BatchItem> {
        std::optional<BatchItem> item = links.next();
        if (item) {
          Record record("record " + item->line.text);
          record.copies = copies;
          item->payload = std::move(record);
        }
        return item;
      },
      [](const InputLine& line) { return LinkReport{line.text, Outcome::Converted, line.text, {}, 200}; },
      [&](const LinkReport& report, const std::any& payload, BatchProgress) {
        const Record* record = std::any_cast<Record>(&payload);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->text, "record " + report.link);
        emitted.push_back(report.link);
      },
  };
  ManualEnv env;
  EXPECT_EQ(runOrderedBatch(steps, 4, env), BatchEnd::Finished);
  EXPECT_EQ(emitted.size(), 100u);
  EXPECT_EQ(copies->load(), 0);
}

TEST(OrderedBatchTest, WorkersRunInParallel) {
  EXPECT_GT(runBatch(200, 8).concurrent, 1u);
}

// Links "0".."count-1", each with a payload said to hold payloadBytes;
// converting link 0 stalls on env's clock until the other links have been
// converted `releaseAfter` times, the others do not wait.
struct StalledOldest {
  std::size_t count = 0;
  int workers = 1;
  std::size_t reorderBytes = DefaultReorderBytes;
  std::size_t payloadBytes = 0;
  std::size_t releaseAfter = 0;

  static constexpr std::chrono::seconds Stall{30};

  struct Result {
    std::vector<std::string> emitted;
    std::size_t takenWhileStalled = 0;  // links taken by the time link 0 came in
    bool released = false;            // by the other links' conversions, not by a time-out
  };

  Result run() const {
    Result result;
    ManualEnv env;
    NumberedLinks links{count};
    std::mutex mutex;
    std::condition_variable convertedOne;
    std::size_t others = 0;
    std::atomic<std::size_t> taken = 0;
    const BatchSteps steps{
        [&] {
          std::optional<BatchItem> item = links.next();
          if (item) item->payloadBytes = payloadBytes;
          taken += item.has_value();
          return item;
        },
        [&](const InputLine& line) {
          if (line.text == "0") {
            env.sleepFor(Stall);
            result.takenWhileStalled = taken;
          } else {
            std::lock_guard lock(mutex);
            ++others;
            convertedOne.notify_all();
          }
          return LinkReport{line.text, Outcome::Converted, "converted " + line.text, {}, 200};
        },
        [&](const LinkReport& report, const std::any&, BatchProgress) { result.emitted.push_back(report.link); },
    };
    std::jthread releaser([&] {
      {
        std::unique_lock lock(mutex);
        result.released = convertedOne.wait_for(lock, ManualEnv::Patience, [&] { return others >= releaseAfter; });
      }
      EXPECT_TRUE(env.waitForSleepers(1));
      env.advance(Stall);
    });
    EXPECT_EQ(runOrderedBatch(steps, workers, env, reorderBytes), BatchEnd::Finished);
    releaser.join();
    return result;
  }
};

// One slow link costs the batch only its own time: every other link is
// converted while it stalls, and the output still follows the input.
TEST(OrderedBatchTest, AStalledOldestLinkDoesNotHoldBackTheOthers) {
  const StalledOldest::Result run = StalledOldest{200, 4, DefaultReorderBytes, 0, 199}.run();
  EXPECT_TRUE(run.released) << "the other links were not all converted while the oldest stalled";
  EXPECT_EQ(run.takenWhileStalled, 200u);
  EXPECT_EQ(run.emitted, expectedLinks(200));
}

// Memory stays bounded however long the stall: once the reports waiting for
// it fill the buffer (here three of 1 MiB), the workers take no more links
// until it comes in, and then go on.
TEST(OrderedBatchTest, WorkersWaitForTheOldestOnceItsFollowersFillTheBuffer) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  const StalledOldest::Result run = StalledOldest{20, 2, 3 * MiB, MiB, 3}.run();
  EXPECT_TRUE(run.released);
  EXPECT_EQ(run.takenWhileStalled, 4u);
  EXPECT_EQ(run.emitted, expectedLinks(20));
}

TEST(OrderedBatchTest, EmptySourceEmitsNothing) {
  EXPECT_TRUE(runBatch(0, 4).emitted.empty());
}

// The batch runs on the workers the system could start, fewer than asked
// for; with none it converts nothing, and takes no link.
TEST(OrderedBatchTest, RunsOnTheWorkersThatCouldBeStarted) {
  const struct {
    int workers;
    std::size_t startable;
    BatchEnd end;
    std::size_t links;
  } cases[] = {
      {4, 0, BatchEnd::NoWorker, 0},
      {4, 1, BatchEnd::Finished, 50},
      {8, 3, BatchEnd::Finished, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startable);
    ManualEnv env;
    env.refuseWorkersAfter(c.startable);
    const BatchRun run = runBatchOn(env, 50, c.workers);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.taken, c.links);
    EXPECT_EQ(run.emitted, expectedLinks(c.links));
    EXPECT_LE(run.concurrent, c.startable);
  }
}

// Links "0".."99"; converting link `held` waits until the batch has stopped
// (or, should it never stop, a few seconds), and converting link `stopAt`
// asks for the stop.
struct StoppingBatch {
  std::size_t held = 0;
  std::size_t stopAt = 0;
  int workers = 1;

  struct Result {
    BatchEnd end = BatchEnd::Finished;
    std::vector<std::string> emitted;
    std::size_t taken = 0;
    bool emittedAfterStopped = false;
    std::size_t takenAfterStop = 0;  // links the source gave once the stop was asked for
  };

  Result run() const {
    Result result;
    NumberedLinks links{100};
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::condition_variable released;
    bool stoppedCalled = false;
    const BatchSteps steps{
        [&] {
          if (stop) ++result.takenAfterStop;
          return links.next();
        },
        [&](const InputLine& line) {
          const std::size_t link = std::stoul(line.text);
          if (link == stopAt) stop = true;
          if (link == held) {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(released.wait_for(lock, std::chrono::seconds(5), [&] { return stoppedCalled; }))
                << "the held link was released by the time-out, not by the stop";
          }
          return LinkReport{line.text, Outcome::Converted, line.text, {}, 200};
        },
        [&](const LinkReport& report, const std::any&, BatchProgress) {
          std::lock_guard lock(mutex);
          result.emitted.push_back(report.link);
          result.emittedAfterStopped = result.emittedAfterStopped || stoppedCalled;
        },
        [&] { return stop.load(); },
        [&] {
          {
            std::lock_guard lock(mutex);
            stoppedCalled = true;
          }
          released.notify_all();
        },
    };
    ManualEnv env;
    result.end = runOrderedBatch(steps, workers, env);
    result.taken = links.taken;
    return result;
  }
};

TEST(OrderedBatchTest, StopEmitsTheReportsCompleteInOrderAndTakesNoMoreLinks) {
  // One worker: link 2 asks for the stop and is held, so 0 and 1 are complete.
  const StoppingBatch::Result single = StoppingBatch{2, 2, 1}.run();
  EXPECT_EQ(single.end, BatchEnd::Stopped);
  EXPECT_EQ(single.emitted, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(single.taken, 3u);
  EXPECT_FALSE(single.emittedAfterStopped);

  // Three workers: link 0 is held, so the links after it, complete or not,
  // cannot be written in order and are not. The stop can come while a link
  // is being taken, which then goes too; no later one does.
  const StoppingBatch::Result parallel = StoppingBatch{0, 0, 3}.run();
  EXPECT_EQ(parallel.end, BatchEnd::Stopped);
  EXPECT_TRUE(parallel.emitted.empty());
  EXPECT_LE(parallel.takenAfterStop, 1u);
}

}  // namespace
}  // namespace drovane
