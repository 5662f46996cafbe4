// StoppableEnv: the threads it started, let go of or not, have all ended
// when stop() returns, their sleeps cut short; after it, nothing starts.
#include "env/stoppable_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace drovane {
namespace {

using namespace std::chrono_literals;

// Far longer than any test may take: a sleep that stop() did not end hangs
// the test until its time limit.
constexpr auto Forever = 24h;

TEST(StoppableEnv, StopEndsTheSleepsAndJoinsTheThreadsLetGoOf) {
  StoppableEnv env;
  std::atomic<int> ended{0};
  for (int i = 0; i < 3; ++i) {
    Worker sleeper = env.startWorker([&] {
      env.sleepFor(Forever);
      ++ended;
    });
    ASSERT_TRUE(sleeper.started());
    sleeper.letGo();
  }
  env.stop();
  EXPECT_EQ(ended, 3);

  EXPECT_FALSE(env.startWorker([] {}).started());
  env.sleepFor(Forever);  // returns at once
}

// A thread that lets go of another while stop() joins it: the other is
// joined too before stop() returns.
TEST(StoppableEnv, JoinsAThreadLetGoOfWhileItStops) {
  StoppableEnv env;
  std::atomic<bool> innerEnded{false};
  std::promise<void> innerStarted;
  Worker outer = env.startWorker([&] {
    Worker inner = env.startWorker([&] {
      env.sleepFor(Forever);
      innerEnded = true;
    });
    innerStarted.set_value();
    env.sleepFor(Forever);
    inner.letGo();
  });
  ASSERT_TRUE(outer.started());
  outer.letGo();
  innerStarted.get_future().wait();
  env.stop();
  EXPECT_TRUE(innerEnded);
}

TEST(StoppableEnv, SleepsUntilTheirTimeWhileRunning) {
  StoppableEnv env;
  const Env::TimePoint wakeUp = env.now() + 20ms;
  env.sleepUntil(wakeUp);
  EXPECT_GE(env.now(), wakeUp);
}

}  // namespace
}  // namespace drovane
