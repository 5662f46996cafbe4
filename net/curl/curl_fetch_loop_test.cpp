// The libcurl fetch loop itself, beyond the wire tests every libcurl client
// passes: many transfers in flight on its one thread, a stop that ends them
// at once, and the order its tasks and timers run in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/curl/curl_fetch_loop.h"
#include "testsupport/net/await_on_loop.h"
#include "testsupport/net/curl_wire_test.h"
#include "testsupport/net/delayed_answer_server.h"
#include "testsupport/net/keeping_receiver.h"
#include "testsupport/net/silent_port.h"

namespace drovane::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::Le;

int threadsInProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Fetches started on the loop's thread, each with a receiver of its own,
// and what each one's `done` was given, so many times as it ran.
struct Batch {
  explicit Batch(std::size_t size) : receivers(size), outcomes(size), doneRuns(size, 0) {
    for (auto& receiver : receivers) receiver = std::make_unique<KeepingReceiver>(1 << 20);
  }

  void startAll(FetchLoop& loop, const std::vector<std::string>& urls) {
    for (std::size_t i = 0; i < urls.size(); ++i) {
      loop.startFetch(urls[i], *receivers[i], [this, i](FetchOutcome outcome) {
        outcomes[i] = std::move(outcome);
        if (++doneRuns[i] == 1 && ++finished == doneRuns.size()) allDone.set_value();
      });
    }
  }

  std::vector<std::unique_ptr<KeepingReceiver>> receivers;
  std::vector<FetchOutcome> outcomes;
  std::vector<int> doneRuns;
  std::size_t finished = 0;
  std::promise<void> allDone;
};

class CurlFetchLoopTest : public ProxyFreeTest {
 protected:
  CurlFetchLoopTest() : loop(CurlFetchLoop::open(quickSettings())) {}

  void onLoop(FetchLoop::Task task) { testing::onLoop(*loop, std::move(task)); }

  std::unique_ptr<CurlFetchLoop> loop;
};

// The server answers each request only after a delay, so every transfer is
// in flight at once while the threads are counted.
TEST_F(CurlFetchLoopTest, RunsAThousandTransfersAtOnceOnItsOneThread) {
  constexpr std::size_t Fetches = 1000;
  DelayedAnswerServer server(1500ms);
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < Fetches; ++i) urls.push_back(server.origin() + "/page/" + std::to_string(i));
  const int threadsBefore = threadsInProcess();
  Batch batch(Fetches);
  std::vector<int> threadCounts;
  onLoop([&] {
    batch.startAll(*loop, urls);
    for (int tick = 1; tick <= 10; ++tick) {
      loop->runAt(loop->now() + tick * 100ms, [&] { threadCounts.push_back(threadsInProcess()); });
    }
  });
  ASSERT_EQ(batch.allDone.get_future().wait_for(60s), std::future_status::ready);

  for (std::size_t i = 0; i < Fetches; ++i) {
    SCOPED_TRACE("fetch " + std::to_string(i));
    EXPECT_EQ(batch.outcomes[i].failure, FetchFailure::None);
    EXPECT_EQ(batch.outcomes[i].status, 200);
    EXPECT_EQ(batch.receivers[i]->body, "/page/" + std::to_string(i));
  }
  EXPECT_THAT(batch.doneRuns, Each(Eq(1)));
  EXPECT_EQ(server.answered(), static_cast<int>(Fetches));
  // The test's own thread, the server's and the loop's were there before.
  ASSERT_FALSE(threadCounts.empty());
  EXPECT_THAT(threadCounts, Each(Le(threadsBefore)));
}

TEST_F(CurlFetchLoopTest, StopEndsEveryTransferAtOnceAndRefusesLaterOnes) {
  constexpr std::size_t Fetches = 20;
  SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
  Batch batch(Fetches);
  onLoop([&] { batch.startAll(*loop, std::vector<std::string>(Fetches, url)); });
  std::this_thread::sleep_for(200ms);  // the transfers connect and send their requests

  loop->stop();
  ASSERT_EQ(batch.allDone.get_future().wait_for(10s), std::future_status::ready) << "a transfer waited for the server";
  EXPECT_THAT(batch.doneRuns, Each(Eq(1)));
  for (const FetchOutcome& outcome : batch.outcomes) {
    EXPECT_EQ(outcome.failure, FetchFailure::Stopped);
    EXPECT_EQ(outcome.status, 0);
  }

  std::promise<FetchOutcome> later;
  bool insideTheCall = false;
  KeepingReceiver receiver(1);
  onLoop([&] {
    insideTheCall = true;
    loop->startFetch(url, receiver, [&](FetchOutcome outcome) {
      EXPECT_FALSE(insideTheCall) << "the done ran inside startFetch";
      later.set_value(std::move(outcome));
    });
    insideTheCall = false;
  });
  EXPECT_EQ(later.get_future().get().failure, FetchFailure::Stopped);
}

TEST_F(CurlFetchLoopTest, EndsItsTransfersWithTheirDonesWhenItGoes) {
  SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  Batch batch(3);
  onLoop([&] {
    batch.startAll(*loop, std::vector<std::string>(3, "http://127.0.0.1:" + std::to_string(silent.port()) + "/"));
  });
  loop.reset();
  EXPECT_THAT(batch.doneRuns, ElementsAre(1, 1, 1));
}

// A `done` may start the next fetch, as a batch that keeps a number of
// transfers in flight does.
TEST_F(CurlFetchLoopTest, StartsAFetchFromTheDoneOfAnother) {
  DelayedAnswerServer server(0ms);
  KeepingReceiver first(1 << 10);
  KeepingReceiver second(1 << 10);
  std::promise<FetchOutcome> chained;
  onLoop([&] {
    loop->startFetch(server.origin() + "/first", first, [&](FetchOutcome) {
      loop->startFetch(server.origin() + "/second", second,
                       [&](FetchOutcome outcome) { chained.set_value(std::move(outcome)); });
    });
  });
  EXPECT_EQ(chained.get_future().get().status, 200);
  EXPECT_EQ(first.body, "/first");
  EXPECT_EQ(second.body, "/second");
}

// Timers ring in the order of their times, those set at the same time in
// the order they were set, and one already due as a later task, never
// inside runAt.
TEST_F(CurlFetchLoopTest, RingsTimersInTheOrderOfTheirTimes) {
  std::vector<std::string> ran;
  std::promise<void> last;
  onLoop([&] {
    const Env::TimePoint start = loop->now();
    loop->runAt(start + 60ms, [&] {
      ran.push_back("60ms");
      last.set_value();
    });
    loop->runAt(start + 20ms, [&] { ran.push_back("20ms a"); });
    loop->runAt(start + 20ms, [&] { ran.push_back("20ms b"); });
    loop->runAt(start - 1s, [&] { ran.push_back("past"); });
    ran.push_back("after runAt");
  });
  last.get_future().wait();
  EXPECT_THAT(ran, ElementsAre("after runAt", "past", "20ms a", "20ms b", "60ms"));
}

TEST_F(CurlFetchLoopTest, RunsPostedTasksInTheOrderTheyCame) {
  std::vector<int> ran;
  for (int task = 0; task < 100; ++task) loop->post([&ran, task] { ran.push_back(task); });
  onLoop([] {});
  ASSERT_EQ(ran.size(), 100u);
  for (int task = 0; task < 100; ++task) EXPECT_EQ(ran[task], task);
}

}  // namespace
}  // namespace drovane::testing
