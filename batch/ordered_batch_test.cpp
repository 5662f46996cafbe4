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

#include "net/threaded_fetch_loop.h"
#include "testsupport/counting_env.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"

namespace drovane {
namespace {

using testing::FakeFetcher;
using testing::ManualEnv;

// Links "0", "1" and so on up to count - 1, then the end; counts the links
// taken.
struct NumberedLinks {
  std::size_t count;
  std::atomic<std::size_t> taken = 0;

  std::optional<BatchItem> next() {
    if (taken == count) return std::nullopt;
    return BatchItem{InputLine{std::to_string(taken++)}};
  }
};

LinkReport converted(const InputLine& line) {
  return LinkReport{line.text, Outcome::Converted, "converted " + line.text, {}, 200};
}

std::vector<std::string> expectedLinks(std::size_t count) {
  std::vector<std::string> links;
  for (std::size_t i = 0; i < count; ++i) links.push_back("converted " + std::to_string(i));
  return links;
}

// A loop whose timers run on env's clock; the batch's own tasks never fetch.
struct TestLoop {
  explicit TestLoop(Env& env) : loop(fetcher, env) {}
  FakeFetcher fetcher = FakeFetcher::serving("");
  ThreadedFetchLoop loop;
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

struct BatchRun {
  BatchEnd end = BatchEnd::Finished;
  std::vector<std::string> emitted;
  std::size_t mostInFlight = 0;  // the most links started and not yet reported at once
};

// Links "0".."count-1", each reported after a wait on the loop's clock that
// varies, so that later links often finish before earlier ones.
BatchRun runTimedBatch(std::size_t count, int inFlight) {
  ManualEnv env;
  TestLoop test(env);
  const ClockPlayer player(env);
  BatchRun run;
  NumberedLinks links{count};
  std::size_t running = 0;  // on the loop's thread only
  const BatchSteps steps{
      [&] { return links.next(); },
      [&](InputLine line, ReportDone done) {
        run.mostInFlight = std::max(run.mostInFlight, ++running);
        const auto wait = std::chrono::milliseconds(std::stoi(line.text) * 7 % 5);
        test.loop.runAt(test.loop.now() + wait, [&, line, done] {
          --running;
          done(converted(line));
        });
      },
      [&](const LinkReport& report, const std::any&, BatchProgress progress) {
        run.emitted.push_back(report.link);
        EXPECT_EQ(progress.done, run.emitted.size());
        // The total is never a guess: unknown, or the true count.
        if (progress.total) {
          EXPECT_EQ(*progress.total, count);
        }
      },
  };
  run.end = runOrderedBatch(steps, test.loop, inFlight, env);
  return run;
}

TEST(OrderedBatchTest, ReportsComeInInputOrderWithUpToTheAskedLinksInFlight) {
  const struct {
    std::size_t links;
    int inFlight;
  } cases[] = {{200, 1}, {200, 3}, {200, 8}, {0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inFlight);
    const BatchRun run = runTimedBatch(c.links, c.inFlight);
    EXPECT_EQ(run.end, BatchEnd::Finished);
    EXPECT_EQ(run.emitted, expectedLinks(c.links));
    EXPECT_LE(run.mostInFlight, static_cast<std::size_t>(c.inFlight));
    if (c.links > 0 && c.inFlight > 1) {
      EXPECT_GT(run.mostInFlight, 1u);
    }
  }
}

// A thousand links in flight at once, every one held until all are: the
// batch starts one thread of its own, the reader, however many links are in
// flight, and loses none of them, whatever order they come back in.
TEST(OrderedBatchTest, AThousandLinksInFlightTakeOneThreadAndAllComeBack) {
  constexpr std::size_t Links = 1000;
  ManualEnv env;
  TestLoop test(env);
  testing::CountingEnv batchEnv(env);
  NumberedLinks links{Links};
  std::vector<std::pair<InputLine, ReportDone>> held;  // on the loop's thread only
  std::vector<std::string> emitted;
  const BatchSteps steps{
      [&] { return links.next(); },
      [&](InputLine line, ReportDone done) {
        held.emplace_back(std::move(line), std::move(done));
        if (held.size() < Links) return;
        for (auto link = held.rbegin(); link != held.rend(); ++link) link->second(converted(link->first));
      },
      [&](const LinkReport& report, const std::any&, BatchProgress) { emitted.push_back(report.link); },
  };
  EXPECT_EQ(runOrderedBatch(steps, test.loop, static_cast<int>(Links), batchEnv), BatchEnd::Finished);
  EXPECT_EQ(batchEnv.threadsStarted(), 1);
  EXPECT_EQ(emitted, expectedLinks(Links));
}

// Link 0 is held until the source has run dry, by which time every other
// link is done. So each report but the last is handed back with the next
// one already waiting.
TEST(OrderedBatchTest, SaysWhenTheNextReportIsAlreadyWaiting) {
  ManualEnv env;
  TestLoop test(env);
  NumberedLinks links{4};
  ReportDone heldFirst;  // on the loop's thread only
  std::vector<bool> nextReady;
  const BatchSteps steps{
      [&] {
        std::optional<BatchItem> item = links.next();
        if (!item) test.loop.post([&] { heldFirst(converted(InputLine{"0"})); });
        return item;
      },
      [&](InputLine line, ReportDone done) {
        if (line.text == "0") {
          heldFirst = std::move(done);
        } else {
          done(converted(line));
        }
      },
      [&](const LinkReport&, const std::any&, BatchProgress progress) { nextReady.push_back(progress.nextReady); },
  };
  EXPECT_EQ(runOrderedBatch(steps, test.loop, 2, env), BatchEnd::Finished);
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
  ManualEnv env;
  TestLoop test(env);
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
      [](InputLine line, ReportDone done) { done(converted(line)); },
      [&](const LinkReport& report, const std::any& payload, BatchProgress) {
        const Record* record = std::any_cast<Record>(&payload);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->text, "record " + report.input);
        emitted.push_back(report.link);
      },
  };
  EXPECT_EQ(runOrderedBatch(steps, test.loop, 4, env), BatchEnd::Finished);
  EXPECT_EQ(emitted, expectedLinks(100));
  EXPECT_EQ(copies->load(), 0);
}

// Links "0".."count-1", each with a payload said to hold payloadBytes;
// link 0 stalls on the loop's clock until the other links have been
// converted `releaseAfter` times, the others do not wait.
struct StalledOldest {
  std::size_t count = 0;
  int inFlight = 1;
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
    TestLoop test(env);
    NumberedLinks links{count};
    std::mutex mutex;
    std::condition_variable convertedOne;
    std::size_t others = 0;
    const BatchSteps steps{
        [&] {
          std::optional<BatchItem> item = links.next();
          if (item) item->payloadBytes = payloadBytes;
          return item;
        },
        [&](InputLine line, ReportDone done) {
          if (line.text == "0") {
            test.loop.runAt(test.loop.now() + Stall, [&, line, done] {
              result.takenWhileStalled = links.taken;
              done(converted(line));
            });
            return;
          }
          done(converted(line));
          std::lock_guard lock(mutex);
          ++others;
          convertedOne.notify_all();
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
    EXPECT_EQ(runOrderedBatch(steps, test.loop, inFlight, env, reorderBytes), BatchEnd::Finished);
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
// it fill the buffer (here three of 1 MiB), no more links are taken until
// it comes in, and then the batch goes on.
TEST(OrderedBatchTest, NoLinkIsTakenOnceTheOldestsFollowersFillTheBuffer) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  const StalledOldest::Result run = StalledOldest{20, 2, 3 * MiB, MiB, 3}.run();
  EXPECT_TRUE(run.released);
  EXPECT_EQ(run.takenWhileStalled, 4u);
  EXPECT_EQ(run.emitted, expectedLinks(20));
}

// Without a thread for the reader nothing is converted, and no link taken.
TEST(OrderedBatchTest, WithoutAReaderThreadNothingIsTaken) {
  ManualEnv env;
  TestLoop test(env);
  env.refuseWorkersAfter(0);
  NumberedLinks links{10};
  const BatchSteps steps{
      [&] { return links.next(); },
      [](InputLine line, ReportDone done) { done(converted(line)); },
      [](const LinkReport&, const std::any&, BatchProgress) { ADD_FAILURE() << "a report came"; },
  };
  EXPECT_EQ(runOrderedBatch(steps, test.loop, 4, env), BatchEnd::NoReader);
  EXPECT_EQ(links.taken.load(), 0u);
}

// Links "0".."99"; link `held` is not reported until the batch has stopped,
// and starting link `stopAt` asks for the stop.
struct StoppingBatch {
  std::size_t held = 0;
  std::size_t stopAt = 0;
  int inFlight = 1;

  struct Result {
    BatchEnd end = BatchEnd::Finished;
    std::vector<std::string> emitted;
    std::size_t taken = 0;
    bool emittedAfterStopped = false;
    std::size_t takenAfterStop = 0;  // links the source gave once the stop was asked for
  };

  Result run() const {
    Result result;
    ManualEnv env;
    TestLoop test(env);
    NumberedLinks links{100};
    std::atomic<bool> stop = false;
    bool stoppedCalled = false;  // on the calling thread only
    ReportDone heldDone;         // on the loop's thread only
    const BatchSteps steps{
        [&] {
          if (stop) ++result.takenAfterStop;
          return links.next();
        },
        [&](InputLine line, ReportDone done) {
          const std::size_t link = std::stoul(line.text);
          if (link == stopAt) stop = true;
          if (link == held) {
            heldDone = [done, line](LinkReport) { done(converted(line)); };
          } else {
            done(converted(line));
          }
        },
        [&](const LinkReport& report, const std::any&, BatchProgress) {
          result.emitted.push_back(report.input);
          result.emittedAfterStopped = result.emittedAfterStopped || stoppedCalled;
        },
        [&] { return stop.load(); },
        [&] {
          stoppedCalled = true;
          test.loop.post([&] { heldDone({}); });
        },
    };
    result.end = runOrderedBatch(steps, test.loop, inFlight, env);
    result.taken = links.taken;
    return result;
  }
};

TEST(OrderedBatchTest, StopEmitsTheReportsCompleteInOrderAndTakesNoMoreLinks) {
  // One link at a time: link 2 asks for the stop and is held, so 0 and 1 are
  // complete.
  const StoppingBatch::Result single = StoppingBatch{2, 2, 1}.run();
  EXPECT_EQ(single.end, BatchEnd::Stopped);
  EXPECT_EQ(single.emitted, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(single.taken, 3u);
  EXPECT_FALSE(single.emittedAfterStopped);

  // Three at a time: link 0 is held, so the links after it, complete or
  // not, cannot be written in order and are not. The stop can come while a
  // link is being taken, which then goes too; no later one does.
  const StoppingBatch::Result parallel = StoppingBatch{0, 0, 3}.run();
  EXPECT_EQ(parallel.end, BatchEnd::Stopped);
  EXPECT_TRUE(parallel.emitted.empty());
  EXPECT_LE(parallel.takenAfterStop, 1u);
}

}  // namespace
}  // namespace drovane
