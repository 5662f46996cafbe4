#include "batch/batch_pipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/two_way_page.h"

namespace drovane {
namespace {

using std::chrono::seconds;
using testing::FakeFetcher;
using testing::ManualEnv;
using testing::TwoWayPage;

const std::string Link = "http://share.test/s/aB3dE5fG";

// A passing failure whose retry need not wait, from a host that never asks
// to slow down.
FetchOutcome failingForAMoment() {
  FetchOutcome outcome{"<html>failing</html>", FetchFailure::None, 502};
  outcome.details.retryAfter = seconds(0);
  return outcome;
}

// The same link twice in one run, taken in order and converted in turn.
TEST(BatchPipelineTest, RepeatsAndRetriesFollowTheOptions) {
  const struct {
    const char* name;
    bool fetchRepeats;
    int retries;
    FetchOutcome answer;
    std::size_t fetches;
    std::vector<int> attempts;
    bool secondIsRepeat;
  } cases[] = {
      {"a repeat takes the first's result", false, 0, {TwoWayPage, FetchFailure::None, 200}, 1, {1, 0}, true},
      {"repeats fetched again", true, 0, {TwoWayPage, FetchFailure::None, 200}, 2, {1, 1}, false},
      {"a passing failure is retried once", false, 1, failingForAMoment(), 2, {2, 0}, true},
      {"and each repeat retried when fetched", true, 2, failingForAMoment(), 6, {3, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualEnv env;
    FakeFetcher fetcher(c.answer);
    BatchPipeline pipeline(fetcher, {Mode::Auto, {}, c.retries, c.fetchRepeats}, env);
    std::vector<InputLine> lines(2, InputLine{Link});
    for (InputLine& line : lines) pipeline.noteTaken(line);
    const LinkReport first = pipeline.convert(lines[0]);
    const LinkReport second = pipeline.convert(lines[1]);
    EXPECT_EQ(fetcher.requests().size(), c.fetches);
    EXPECT_EQ((std::vector<int>{first.attempts, second.attempts}), c.attempts);
    EXPECT_EQ(second.repeat, c.secondIsRepeat);
    EXPECT_EQ(second.outcome, first.outcome);
    EXPECT_EQ(second.link, first.link);
  }
}

// Two runs, one after the other, through one polite fetcher: the second
// takes its own rate, and the host's pace carries over from the first.
TEST(BatchPipelineTest, PipelinesSharingAPoliteFetcherShareEachHostsPace) {
  ManualEnv env;
  FakeFetcher fetcher(FetchOutcome{TwoWayPage, FetchFailure::None, 200});
  const auto polite = std::make_shared<PoliteFetcher>(fetcher, Politeness{}, env);
  {
    BatchPipeline first(polite, {Mode::Auto, {std::nullopt, 1.0}, 0, false}, env);
    EXPECT_EQ(first.convert(InputLine{Link}).outcome, Outcome::Converted);
  }
  BatchPipeline second(polite, {Mode::Auto, {std::nullopt, 0.5}, 0, false}, env);
  {
    const std::jthread run([&] {
      second.convert(InputLine{"http://share.test/s/Other1"});
      second.convert(InputLine{"http://share.test/s/Other2"});
    });
    ASSERT_TRUE(env.letNextSleepPass());
    ASSERT_TRUE(env.letNextSleepPass());
  }
  EXPECT_EQ(env.sleeps(), (std::vector<Env::Clock::duration>{seconds(0), seconds(1), seconds(2)}));
  EXPECT_EQ(fetcher.requests().size(), 3u);
}

}  // namespace
}  // namespace drovane
