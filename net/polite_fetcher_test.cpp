#include "net/polite_fetcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "testsupport/manual_env.h"
#include "testsupport/net/counting_fetcher.h"
#include "testsupport/net/fake_fetcher.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;
using testing::CountingFetcher;
using testing::ManualEnv;

// Fetches the links on `threads` threads, joined when the pool goes.
std::vector<std::jthread> startFetching(PageFetcher& fetcher, const std::vector<std::string>& urls, int threads) {
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  std::vector<std::jthread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([&fetcher, &urls, next] {
      for (std::size_t n = (*next)++; n < urls.size(); n = (*next)++) fetcher.fetch(urls[n]);
    });
  }
  return pool;
}

void fetchFromThreads(PageFetcher& fetcher, const std::vector<std::string>& urls, int threads) {
  startFetching(fetcher, urls, threads);
}

TEST(PoliteFetcherTest, BoundsFetchesInFlightPerHostWithoutHoldingOtherHostsBack) {
  ManualEnv env;
  CountingFetcher inner(200, 2);
  PoliteFetcher fetcher(inner, {2, std::nullopt}, env);
  std::vector<std::string> urls;
  for (int i = 0; i < 40; ++i) {
    urls.push_back("http://a.test/s/" + std::to_string(i));
    urls.push_back("http://B.test/s/" + std::to_string(i));
    urls.push_back("http://b.test/s/" + std::to_string(i));
  }
  fetchFromThreads(fetcher, urls, 12);
  EXPECT_EQ(inner.fetches(), 120);
  EXPECT_EQ(inner.mostInFlight("a.test"), 2);
  // B.test and b.test are one host.
  EXPECT_LE(inner.mostInFlight("B.test") + inner.mostInFlight("b.test"), 4);
  EXPECT_EQ(fetcher.hostsKept(), 0u);
  EXPECT_EQ(env.sleeps(), std::vector<Env::Clock::duration>(120, Env::Clock::duration::zero()))
      << "without a rate no fetch waits for its start";
}

TEST(PoliteFetcherTest, WithoutBoundsEveryFetchGoesThroughAtOnce) {
  ManualEnv env;
  CountingFetcher inner(200, 2);
  PoliteFetcher fetcher(inner, {}, env);
  const std::vector<std::string> urls(64, "http://a.test/s/x");
  fetchFromThreads(fetcher, urls, 8);
  EXPECT_EQ(inner.fetches(), 64);
  EXPECT_GT(inner.mostInFlight("a.test"), 1);
  EXPECT_EQ(fetcher.hostsKept(), 0u);
}

TEST(PoliteFetcherTest, RateSpacesTheStartsToOneHost) {
  ManualEnv env;
  CountingFetcher inner;
  PoliteFetcher fetcher(inner, {std::nullopt, 50.0}, env);  // 20 ms apart
  const std::vector<std::string> urls(6, "http://a.test/s/x");
  {
    const std::vector<std::jthread> pool = startFetching(fetcher, urls, 6);
    // The first starts at once; the other five wait their turns, the last
    // until five intervals have passed.
    ASSERT_TRUE(env.waitForSleepers(5));
    env.advance(milliseconds(99));
    EXPECT_EQ(env.sleepers(), 1u);
    env.advance(milliseconds(1));
    EXPECT_EQ(env.sleepers(), 0u);
  }
  EXPECT_EQ(inner.fetches(), 6);
  std::vector<Env::Clock::duration> sleeps = env.sleeps();
  std::sort(sleeps.begin(), sleeps.end());
  EXPECT_EQ(sleeps, (std::vector<Env::Clock::duration>{milliseconds(0), milliseconds(20), milliseconds(40),
                                                       milliseconds(60), milliseconds(80), milliseconds(100)}));
}

TEST(PoliteFetcherTest, HostsThatAskToSlowDownAreRememberedAndOthersForgotten) {
  ManualEnv env;
  CountingFetcher busy(503);
  PoliteFetcher fetcher(busy, {}, env);
  fetcher.fetch("http://busy.test/s/1");
  EXPECT_EQ(fetcher.hostsKept(), 1u);
  // The next fetches to that host wait their turn, longer after each answer
  // that asks to slow down.
  {
    const std::jthread next([&] {
      fetcher.fetch("http://busy.test/s/2");
      fetcher.fetch("http://busy.test/s/3");
    });
    ASSERT_TRUE(env.letNextSleepPass());
    ASSERT_TRUE(env.letNextSleepPass());
  }
  EXPECT_EQ(env.sleeps(), (std::vector<Env::Clock::duration>{milliseconds(0), SlowedDownInterval, 2 * SlowedDownInterval}));
  EXPECT_EQ(busy.fetches(), 3);

  CountingFetcher fine(404);
  PoliteFetcher other(fine, {}, env);
  other.fetch("http://fine.test/s/1");
  // A link whose host cannot be read goes to the fetcher all the same.
  other.fetch("not a link");
  EXPECT_EQ(other.hostsKept(), 0u);
  EXPECT_EQ(fine.fetches(), 2);
}

// A fetcher serving run after run takes each run's limits: a waiting fetch
// gets the place a raised bound makes, and a host still held back by its
// pace is spaced by the new rate after the start it was promised.
TEST(PoliteFetcherTest, NewLimitsReachTheFetchesWaitingAndTheHostsKept) {
  ManualEnv env;
  testing::FakeFetcher held(FetchOutcome{"<html></html>", FetchFailure::None, 200});
  held.holdAnswers();
  PoliteFetcher fetcher(held, {1, std::nullopt}, env);
  const std::vector<std::string> urls{"http://a.test/s/1", "http://a.test/s/2"};
  {
    const std::vector<std::jthread> pool = startFetching(fetcher, urls, 2);
    ASSERT_TRUE(held.waitForRequests(1));
    fetcher.changePoliteness({2, std::nullopt});
    EXPECT_TRUE(held.waitForRequests(2)) << "the waiting fetch kept to the old bound";
    held.release();
  }

  CountingFetcher inner;
  PoliteFetcher paced(inner, {std::nullopt, 1.0}, env);
  paced.fetch("http://b.test/s/1");
  paced.changePoliteness({std::nullopt, 4.0});
  {
    const std::jthread next([&] {
      paced.fetch("http://b.test/s/2");
      paced.fetch("http://b.test/s/3");
    });
    ASSERT_TRUE(env.letNextSleepPass());
    ASSERT_TRUE(env.letNextSleepPass());
  }
  const std::vector<Env::Clock::duration> sleeps = env.sleeps();
  EXPECT_EQ(std::vector<Env::Clock::duration>(sleeps.end() - 3, sleeps.end()),
            (std::vector<Env::Clock::duration>{milliseconds(0), milliseconds(1000), milliseconds(250)}));
}

}  // namespace
}  // namespace drovane
