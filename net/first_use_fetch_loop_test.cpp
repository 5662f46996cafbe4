/*
 * Tests that the loop is made once whichever thread reaches it first, that an early stop makes
 * none yet stops the one made later, and that missingClient comes from the loop that was made.
 */
#include "net/first_use_fetch_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/net/loop_fetches.h"

namespace drovane {
namespace {

using testing::FakeFetcher;
using testing::LoopFetches;
using testing::ManualEnv;
using testing::onLoop;

// Counts each run of the factory, which builds a threaded loop over a fake fetcher serving "page".
struct Opening {
  ManualEnv env;
  FakeFetcher fetcher = FakeFetcher::serving("page");
  std::atomic<int> opened = 0;
  FirstUseFetchLoop loop{[this] {
    ++opened;
    return std::make_unique<ThreadedFetchLoop>(fetcher, env);
  }};
};

TEST(FirstUseFetchLoopTest, IsMadeOnceByTheFirstUseFromAnyThread) {
  Opening opening;
  EXPECT_EQ(opening.opened, 0) << "made before it was used";
  {
    // Leaving this block joins all four threads, so the count below sees every racing use.
    std::vector<std::jthread> users;
    for (int i = 0; i < 4; ++i) users.emplace_back([&] { onLoop(opening.loop, [] {}); });
  }
  EXPECT_EQ(opening.opened, 1);
  LoopFetches fetches(opening.loop);
  fetches.start({"http://a.test/s/1"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(fetches.body(0), "page");
  EXPECT_EQ(opening.opened, 1);
}

TEST(FirstUseFetchLoopTest, AStopBeforeAnyUseMakesNothingAndStopsALoopMadeLater) {
  Opening opening;
  opening.loop.stop();
  EXPECT_EQ(opening.opened, 0);
  // Starting the fetch makes the loop, which is stopped at once, so the fetcher receives no
  // request.
  LoopFetches fetches(opening.loop);
  fetches.start({"http://a.test/s/1"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(fetches.outcome(0).failure, FetchFailure::Stopped);
  EXPECT_TRUE(opening.fetcher.requests().empty());
}

TEST(FirstUseFetchLoopTest, AMissingClientIsTheLoopsOwn) {
  Opening opening;
  opening.fetcher.missClientFile("libmissing.so");
  const std::optional<MissingClient> missing = opening.loop.missingClient();
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->file, "libmissing.so");
}

}  // namespace
}  // namespace drovane
