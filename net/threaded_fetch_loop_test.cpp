/*
 * Drives ThreadedFetchLoop against a manual clock and a fake client. The tests check where tasks
 * run, that fetches overlap, how timers wait on the clock, what stop does, and how the loop
 * behaves when no worker thread can be started. An empty task run through onLoop serves as a
 * barrier: since tasks run in order, the checks after it see everything posted before it.
 */
#include "net/threaded_fetch_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/net/loop_fetches.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;
using testing::FakeFetcher;
using testing::LoopFetches;
using testing::ManualEnv;
using testing::onLoop;

TEST(ThreadedFetchLoopTest, TasksRunInTheOrderPostedOnTheLoopsOwnThread) {
  ManualEnv env;
  FakeFetcher fetcher;
  ThreadedFetchLoop loop(fetcher, env);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 3; ++i) {
    loop.post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  onLoop(loop, [] {});
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(threads.size(), 3u);
  // The first task ran on a thread other than the test's, and the first and last ran on the same
  // thread, so all three ran on the loop's thread.
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(threads[0], threads[2]);
}

TEST(ThreadedFetchLoopTest, FetchesRunTogetherAndEachDoneRunsOnTheLoopWithItsBody) {
  ManualEnv env;
  FakeFetcher fetcher = FakeFetcher::serving("<p>page</p>");
  fetcher.handOverInPiecesOf(3);
  fetcher.holdAnswers();
  ThreadedFetchLoop loop(fetcher, env);
  LoopFetches fetches(loop);
  fetches.start(std::vector<std::string>(20, "http://a.test/s/x"));
  // Twenty requests held open at once means twenty fetch threads, one per fetch, since a busy
  // thread takes no other job.
  EXPECT_TRUE(fetcher.waitForRequests(20)) << "a fetch waited for another to end";
  EXPECT_EQ(fetches.done(), 0u);
  fetcher.release();
  ASSERT_TRUE(fetches.waitForAll());
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(fetches.body(i), "<p>page</p>");
    EXPECT_EQ(fetches.outcome(i).status, 200);
  }
}

// A timer rings once the clock reaches it, in the order of the times; one
// whose time has come runs as a later task, never inside runAt.
TEST(ThreadedFetchLoopTest, TimersRingInTimeOrderOnceTheClockGetsThere) {
  ManualEnv env;
  FakeFetcher fetcher;
  ThreadedFetchLoop loop(fetcher, env);
  std::vector<std::string> rung;
  std::promise<void> earlyRang;
  bool insideRunAt = false;
  onLoop(loop, [&] {
    const Env::TimePoint start = loop.now();
    loop.runAt(start + milliseconds(200), [&] { rung.push_back("late"); });
    loop.runAt(start + milliseconds(100), [&] {
      rung.push_back("early");
      earlyRang.set_value();
    });
    insideRunAt = true;
    // A time already reached is posted rather than run, so the flag is false again by the time the
    // task runs and it records "now".
    loop.runAt(start, [&] { rung.push_back(insideRunAt ? "inside runAt" : "now"); });
    insideRunAt = false;
  });
  // Both future timers are asleep on the manual clock; the due one never needed a thread.
  ASSERT_TRUE(env.waitForSleepers(2));
  onLoop(loop, [] {});
  EXPECT_EQ(rung, std::vector<std::string>{"now"});
  env.advance(milliseconds(100));
  ASSERT_EQ(earlyRang.get_future().wait_for(ManualEnv::Patience), std::future_status::ready);
  // Only the 200 ms timer is still sleeping.
  EXPECT_EQ(env.sleepers(), 1u);
  env.advance(milliseconds(100));
  // Joining the env's workers makes sure the late timer has pushed its task before the barrier
  // that follows.
  env.joinWorkers();
  onLoop(loop, [] {});
  EXPECT_EQ(rung, (std::vector<std::string>{"now", "early", "late"}));
}

TEST(ThreadedFetchLoopTest, StopEndsTheClientsFetchesAndFailsLaterOnesAtOnce) {
  ManualEnv env;
  FakeFetcher fetcher = FakeFetcher::serving("page");
  fetcher.holdAnswers();
  std::atomic<int> clientStops = 0;
  ThreadedFetchLoop loop(fetcher, env, [&] {
    ++clientStops;
    // Releasing the held answers is what stopping the client does in this test.
    fetcher.release();
  });
  LoopFetches fetches(loop);
  fetches.start({"http://a.test/s/1"});
  ASSERT_TRUE(fetcher.waitForRequests(1));
  loop.stop();
  // The second stop finds stopped_ already set and does not call the client again.
  loop.stop();
  fetches.start({"http://a.test/s/2"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(clientStops, 1);
  EXPECT_EQ(fetches.outcome(0).status, 200) << "a fetch in flight ends as its client ends it";
  EXPECT_EQ(fetches.outcome(1).failure, FetchFailure::Stopped);
  // The fetch started after stop never reached the client.
  EXPECT_EQ(fetcher.requests().size(), 1u);
}

// A test's env that has no thread to give: the fetch fails rather than
// waiting for a thread that never comes, and a timer rings early rather
// than never.
TEST(ThreadedFetchLoopTest, WithoutThreadsFetchesFailAndTimersRingAtOnce) {
  ManualEnv env;
  // No worker can be started, so fetch threads and timer threads are both refused.
  env.refuseWorkersAfter(0);
  FakeFetcher fetcher = FakeFetcher::serving("page");
  ThreadedFetchLoop loop(fetcher, env);
  LoopFetches fetches(loop);
  fetches.start({"http://a.test/s/1"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(fetches.outcome(0).failure, FetchFailure::ClientUnavailable);
  bool rung = false;
  onLoop(loop, [&] { loop.runAt(loop.now() + milliseconds(500), [&] { rung = true; }); });
  onLoop(loop, [] {});
  // The 500 ms timer ran without the clock moving, because runAt posted it at once.
  EXPECT_TRUE(rung);
}

}  // namespace
}  // namespace drovane
