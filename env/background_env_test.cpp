// BackgroundEnv: the inner env's clock, sleeps and threads, with each worker
// a step below the priority of the thread that started it.
#include "env/background_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "testsupport/manual_env.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace drovane {
namespace {

using namespace std::chrono_literals;
using testing::ManualEnv;

TEST(BackgroundEnv, TakesTimeSleepsAndThreadsFromTheInnerEnv) {
  ManualEnv inner;
  BackgroundEnv env(inner);
  EXPECT_EQ(env.now(), inner.now());
  std::atomic<bool> woke{false};
  Worker sleeper = env.startWorker([&] {
    env.sleepFor(5s);
    woke = true;
  });
  ASSERT_TRUE(sleeper.started());
  ASSERT_TRUE(inner.waitForSleepers(1));
  EXPECT_FALSE(woke);
  inner.advance(5s);
  sleeper.join();
  EXPECT_TRUE(woke);

  inner.refuseWorkersAfter(0);
  EXPECT_FALSE(env.startWorker([] {}).started());
}

#ifndef _WIN32
int threadNiceness() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

TEST(BackgroundEnv, WorkersRunBelowTheirStartersPriority) {
  ManualEnv inner;
  BackgroundEnv env(inner);
  int niceness = 0;
  env.startWorker([&] { niceness = threadNiceness(); }).join();
  EXPECT_GT(niceness, threadNiceness());
}
#endif

}  // namespace
}  // namespace drovane
