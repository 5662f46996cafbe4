#include "net/polite_fetch_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "net/host_pace.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/counting_fetcher.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/net/keeping_receiver.h"
#include "testsupport/net/loop_fetches.h"
#include "testsupport/net/scripted_loop.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;
using testing::CountingFetcher;
using testing::FakeFetcher;
using testing::LoopFetches;
using testing::ManualEnv;
using testing::onLoop;
using testing::ScriptedLoop;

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
  // The first starts at once; each of the other five waits for the interval
  // after the one before, the last until five intervals have passed.
  for (int interval = 0; interval < 5; ++interval) {
    ASSERT_TRUE(loop.env.waitForSleepers(1));
    EXPECT_EQ(loop.env.sleepers(), 1u) << "the host waits on one timer, however many fetches wait";
    loop.env.advance(milliseconds(20));
  }
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(inner.fetches(), 6);
  EXPECT_EQ(loop.waits(), std::vector<Env::Clock::duration>(5, milliseconds(20)));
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
  ASSERT_TRUE(paced.env.waitForSleepers(1));
  paced.env.advance(milliseconds(1000));
  ASSERT_TRUE(paced.env.waitForSleepers(1));
  paced.env.advance(milliseconds(250));
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(paced.waits(), (std::vector<Env::Clock::duration>{milliseconds(250), milliseconds(1000)}));
}

FetchOutcome answered(long status, std::optional<std::chrono::seconds> retryAfter = std::nullopt) {
  FetchOutcome outcome{"<html></html>", FetchFailure::None, status};
  outcome.details.retryAfter = retryAfter;
  return outcome;
}

// A polite loop in front of one the test answers by hand, with receivers
// for the fetches it starts.
struct ScriptedPoliteLoop {
  explicit ScriptedPoliteLoop(Politeness politeness) : polite(inner, politeness) {}

  void start(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
      polite.startFetch(url, receivers.emplace_back(std::numeric_limits<std::size_t>::max()),
                        [this](FetchOutcome outcome) { outcomes.push_back(std::move(outcome)); });
    }
    inner.runDue();
  }

  ScriptedLoop inner;
  PoliteFetchLoop polite;
  std::deque<testing::KeepingReceiver> receivers;
  std::vector<FetchOutcome> outcomes;
};

std::vector<std::string> repeated(const std::string& url, std::size_t times) {
  return std::vector<std::string>(times, url);
}

// A host that pushes back holds no place: the places go to the other host
// while it waits, and its own fetches go out again once its wait is over.
TEST(PoliteFetchLoopTest, HostThatPushesBackLeavesItsPlacesToTheOthers) {
  ScriptedPoliteLoop loop({std::nullopt, std::nullopt, 2});
  loop.start(repeated("http://busy.test/s/x", 4));
  loop.start(repeated("http://fine.test/s/x", 4));
  ASSERT_EQ(loop.inner.started(), repeated("http://busy.test/s/x", 2)) << "more than two fetches at once";

  loop.inner.answer(0, answered(429, std::chrono::seconds(30)));
  loop.inner.answer(1, answered(429, std::chrono::seconds(30)));
  for (std::size_t fine = 2; fine < 6; ++fine) loop.inner.answer(fine, answered(200));
  EXPECT_EQ(loop.inner.started(), (std::vector<std::string>{"http://busy.test/s/x", "http://busy.test/s/x",
                                                             "http://fine.test/s/x", "http://fine.test/s/x",
                                                             "http://fine.test/s/x", "http://fine.test/s/x"}));

  loop.inner.advance(std::chrono::seconds(29));
  EXPECT_EQ(loop.inner.started().size(), 6u) << "the busy host's wait was cut short";
  loop.inner.advance(std::chrono::seconds(1));
  ASSERT_EQ(loop.inner.started().size(), 7u);
  loop.inner.answer(6, answered(200));
  loop.inner.advance(SlowedDownInterval);
  ASSERT_EQ(loop.inner.started().size(), 8u);
  loop.inner.answer(7, answered(200));
  EXPECT_EQ(loop.outcomes.size(), 8u);
}

// Each place that comes free goes to the next host that may start a fetch,
// so a slow host's fetches take turns with the others' instead of all going
// first: it was in line before the others came, and after its next fetch
// each of them comes before it again.
TEST(PoliteFetchLoopTest, FreePlacesGoToTheHostsInTurn) {
  ScriptedPoliteLoop loop({std::nullopt, std::nullopt, 1});
  loop.start(repeated("http://slow.test/s/x", 3));
  loop.start(repeated("http://b.test/s/x", 2));
  loop.start({"http://c.test/s/x"});
  for (std::size_t fetch = 0; fetch < 6; ++fetch) {
    ASSERT_EQ(loop.inner.unanswered(), 1u);
    loop.inner.answer(fetch, answered(200));
  }
  EXPECT_EQ(loop.inner.started(), (std::vector<std::string>{"http://slow.test/s/x", "http://slow.test/s/x",
                                                             "http://b.test/s/x", "http://c.test/s/x",
                                                             "http://slow.test/s/x", "http://b.test/s/x"}));
  EXPECT_EQ(loop.polite.hostsKept(), 0u);
}

// A stop ends the fetches waiting for their host's turn as well as those in
// flight: none is let out after it, not even once the pace would let it, and
// a fetch asked for later ends at once. Every one ends as stopped.
TEST(PoliteFetchLoopTest, StopEndsTheFetchesWaitingTheirTurnAndLetsNoneOut) {
  ScriptedPoliteLoop loop({1, 1.0, 4});
  loop.start(repeated("http://a.test/s/x", 3));
  loop.start({"http://b.test/s/x"});
  ASSERT_EQ(loop.inner.started().size(), 2u);
  loop.polite.stop();
  EXPECT_TRUE(loop.inner.stopped());
  loop.inner.runDue();
  EXPECT_EQ(loop.outcomes.size(), 2u) << "the two fetches of a.test waiting their turn did not end";
  loop.inner.answer(0, FetchOutcome{{}, FetchFailure::Stopped, 0});
  loop.inner.answer(1, FetchOutcome{{}, FetchFailure::Stopped, 0});
  loop.start({"http://c.test/s/x"});
  loop.inner.advance(std::chrono::seconds(10));
  EXPECT_EQ(loop.inner.started().size(), 2u) << "a fetch was let out after the stop";
  ASSERT_EQ(loop.outcomes.size(), 5u);
  for (const FetchOutcome& outcome : loop.outcomes) EXPECT_EQ(outcome.failure, FetchFailure::Stopped);
}

}  // namespace
}  // namespace drovane
