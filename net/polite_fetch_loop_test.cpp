#include "net/polite_fetch_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/counting_fetcher.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/net/loop_fetches.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;
using testing::CountingFetcher;
using testing::FakeFetcher;
using testing::LoopFetches;
using testing::ManualEnv;
using testing::onLoop;

// A polite loop in front of a threaded one, on the manual clock.
struct PoliteLoop {
  PoliteLoop(PageFetcher& fetcher, Politeness politeness) : threaded(fetcher, env), polite(threaded, politeness) {}

  std::size_t hostsKept() {
    std::size_t kept = 0;
    onLoop(polite, [&] { kept = polite.hostsKept(); });
    return kept;
  }
  // The waits that held fetches back, shortest first.
  std::vector<Env::Clock::duration> waits() {
    std::vector<Env::Clock::duration> sleeps = env.sleeps();
    std::sort(sleeps.begin(), sleeps.end());
    return sleeps;
  }

  ManualEnv env;
  ThreadedFetchLoop threaded;
  PoliteFetchLoop polite;
};

std::vector<std::string> linksTo(const std::vector<std::string>& hosts, int each) {
  std::vector<std::string> urls;
  for (int i = 0; i < each; ++i) {
    for (const std::string& host : hosts) urls.push_back("http://" + host + "/s/" + std::to_string(i));
  }
  return urls;
}

TEST(PoliteFetchLoopTest, BoundsFetchesInFlightPerHostWithoutHoldingOtherHostsBack) {
  CountingFetcher inner(200, 2);
  PoliteLoop loop(inner, {2, std::nullopt});
  {
    LoopFetches fetches(loop.polite);
    fetches.start(linksTo({"a.test", "B.test", "b.test"}, 40));
    ASSERT_TRUE(fetches.waitForAll());
  }
  EXPECT_EQ(inner.fetches(), 120);
  EXPECT_EQ(inner.mostInFlight("a.test"), 2);
  // B.test and b.test are one host.
  EXPECT_LE(inner.mostInFlight("B.test") + inner.mostInFlight("b.test"), 4);
  EXPECT_EQ(loop.hostsKept(), 0u);
  EXPECT_TRUE(loop.env.sleeps().empty()) << "without a rate no fetch waits for its start";
}

TEST(PoliteFetchLoopTest, WithoutBoundsEveryFetchGoesThroughAtOnce) {
  CountingFetcher inner(200, 8);
  PoliteLoop loop(inner, {});
  {
    LoopFetches fetches(loop.polite);
    fetches.start(std::vector<std::string>(64, "http://a.test/s/x"));
    ASSERT_TRUE(fetches.waitForAll());
  }
  EXPECT_GE(inner.mostInFlight("a.test"), 8) << "fetches to one host waited for each other";
  EXPECT_EQ(loop.hostsKept(), 0u);
}

TEST(PoliteFetchLoopTest, RateSpacesTheStartsToOneHost) {
  CountingFetcher inner;
  PoliteLoop loop(inner, {std::nullopt, 50.0});  // 20 ms apart
  LoopFetches fetches(loop.polite);
  fetches.start(std::vector<std::string>(6, "http://a.test/s/x"));
  // The first starts at once; the other five wait their turns, the last
  // until five intervals have passed.
  ASSERT_TRUE(loop.env.waitForSleepers(5));
  loop.env.advance(milliseconds(99));
  EXPECT_EQ(loop.env.sleepers(), 1u);
  loop.env.advance(milliseconds(1));
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(inner.fetches(), 6);
  EXPECT_EQ(loop.waits(), (std::vector<Env::Clock::duration>{milliseconds(20), milliseconds(40), milliseconds(60),
                                                             milliseconds(80), milliseconds(100)}));
}

TEST(PoliteFetchLoopTest, HostsThatAskToSlowDownAreRememberedAndOthersForgotten) {
  CountingFetcher busy(503);
  PoliteLoop loop(busy, {});
  LoopFetches first(loop.polite);
  first.start({"http://busy.test/s/1"});
  ASSERT_TRUE(first.waitForAll());
  EXPECT_EQ(loop.hostsKept(), 1u);
  // The next fetches to that host wait their turn, longer after each answer
  // that asks to slow down.
  LoopFetches next(loop.polite);
  next.start({"http://busy.test/s/2"});
  ASSERT_TRUE(loop.env.letNextSleepPass());
  ASSERT_TRUE(next.waitForAll());
  next.start({"http://busy.test/s/3"});
  ASSERT_TRUE(loop.env.letNextSleepPass());
  ASSERT_TRUE(next.waitForAll());
  EXPECT_EQ(loop.env.sleeps(), (std::vector<Env::Clock::duration>{SlowedDownInterval, 2 * SlowedDownInterval}));
  EXPECT_EQ(busy.fetches(), 3);

  CountingFetcher fine(404);
  PoliteLoop other(fine, {});
  LoopFetches fetches(other.polite);
  // A link whose host cannot be read goes to the fetcher all the same.
  fetches.start({"http://fine.test/s/1", "not a link"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(other.hostsKept(), 0u);
  EXPECT_EQ(fine.fetches(), 2);
}

// A loop serving run after run takes each run's limits: a waiting fetch
// gets the place a raised bound makes, and a host still held back by its
// pace is spaced by the new rate after the start it was promised.
TEST(PoliteFetchLoopTest, NewLimitsReachTheFetchesWaitingAndTheHostsKept) {
  FakeFetcher held(FetchOutcome{"<html></html>", FetchFailure::None, 200});
  held.holdAnswers();
  PoliteLoop bounded(held, {1, std::nullopt});
  LoopFetches waiting(bounded.polite);
  waiting.start({"http://a.test/s/1", "http://a.test/s/2"});
  ASSERT_TRUE(held.waitForRequests(1));
  onLoop(bounded.polite, [&] { bounded.polite.changePoliteness({2, std::nullopt}); });
  EXPECT_TRUE(held.waitForRequests(2)) << "the waiting fetch kept to the old bound";
  held.release();
  ASSERT_TRUE(waiting.waitForAll());

  CountingFetcher inner;
  PoliteLoop paced(inner, {std::nullopt, 1.0});
  LoopFetches fetches(paced.polite);
  fetches.start({"http://b.test/s/1"});
  ASSERT_TRUE(fetches.waitForAll());
  onLoop(paced.polite, [&] { paced.polite.changePoliteness({std::nullopt, 4.0}); });
  fetches.start({"http://b.test/s/2", "http://b.test/s/3"});
  ASSERT_TRUE(paced.env.waitForSleepers(2));
  paced.env.advance(milliseconds(1250));
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(paced.waits(), (std::vector<Env::Clock::duration>{milliseconds(1000), milliseconds(1250)}));
}

}  // namespace
}  // namespace drovane
