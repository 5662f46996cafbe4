#include "batch/batch_pipeline.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/ordered_batch.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/counting_env.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/await_on_loop.h"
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

// Starts the lines on the loop in input order and waits for all their
// reports, in input order.
std::vector<LinkReport> convertAll(BatchPipeline& pipeline, FetchLoop& loop, const std::vector<InputLine>& lines) {
  using Reports = std::vector<LinkReport>;
  return testing::awaitOnLoop<Reports>(loop, [&](std::function<void(Reports)> done) {
    auto reports = std::make_shared<Reports>(lines.size());
    auto left = std::make_shared<std::size_t>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      pipeline.start(lines[i], [reports, left, i, done](LinkReport report) {
        (*reports)[i] = std::move(report);
        if (--*left == 0) done(std::move(*reports));
      });
    }
  });
}

// The same link twice in one run, both in flight at once.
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
    ThreadedFetchLoop loop(fetcher, env);
    BatchPipeline pipeline(loop, {Mode::Auto, c.retries, c.fetchRepeats});
    const std::vector<LinkReport> reports = convertAll(pipeline, loop, std::vector<InputLine>(2, InputLine{Link}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(fetcher.requests().size(), c.fetches);
    EXPECT_EQ((std::vector<int>{reports[0].attempts, reports[1].attempts}), c.attempts);
    EXPECT_EQ(reports[1].repeat, c.secondIsRepeat);
    EXPECT_EQ(reports[1].outcome, reports[0].outcome);
    EXPECT_EQ(reports[1].link, reports[0].link);
  }
}

// A link settled in an earlier run that is resumed is not fetched again in
// this one, nor are lines that are no link remembered at all.
TEST(BatchPipelineTest, ALinkDoneBeforeTheRunIsNotFetchedAgain) {
  ManualEnv env;
  FakeFetcher fetcher(FetchOutcome{TwoWayPage, FetchFailure::None, 200});
  ThreadedFetchLoop loop(fetcher, env);
  BatchPipeline pipeline(loop, {Mode::Auto, 0, false});
  const LinkReport kept{Link, Outcome::Converted, "http://kept/", {}, 200};
  pipeline.rememberDone(InputLine{Link}, kept);
  const std::vector<LinkReport> reports = convertAll(pipeline, loop, {InputLine{" " + Link}, InputLine{"  "}});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(fetcher.requests().empty());
  EXPECT_EQ(reports[0].link, "http://kept/");
  EXPECT_EQ(reports[0].input, " " + Link);
  EXPECT_TRUE(reports[0].repeat);
  EXPECT_EQ(reports[1].outcome, Outcome::EmptyInput);
}

// A thousand distinct links at -j 1000 against a server that holds every
// fetch until all thousand have come: they are all in flight at once, the
// batch starts one thread of its own for them, the reader, and each comes
// back converted, in input order.
TEST(BatchPipelineTest, AThousandLinksInFlightHoldNoThreadOfTheBatch) {
  constexpr std::size_t Links = 1000;
  ManualEnv env;
  FakeFetcher fetcher(FetchOutcome{TwoWayPage, FetchFailure::None, 200});
  fetcher.holdAnswers();
  ThreadedFetchLoop loop(fetcher, env);
  testing::CountingEnv batchEnv(env);
  BatchPipeline pipeline(loop, {Mode::Auto, 0, false});
  std::size_t taken = 0;  // on the reader's thread
  std::vector<LinkReport> reports;
  const BatchSteps steps{
      [&]() -> std::optional<BatchItem> {
        if (taken == Links) return std::nullopt;
        return BatchItem{InputLine{"http://share.test/s/link" + std::to_string(taken++)}};
      },
      [&](InputLine line, ReportDone done) { pipeline.start(std::move(line), std::move(done)); },
      [&](const LinkReport& report, const std::any&, BatchProgress) { reports.push_back(report); },
  };
  std::jthread releaser([&] {
    EXPECT_TRUE(fetcher.waitForRequests(Links)) << "the links were not all in flight at once";
    fetcher.release();
  });
  EXPECT_EQ(runOrderedBatch(steps, loop, static_cast<int>(Links), batchEnv), BatchEnd::Finished);
  EXPECT_EQ(batchEnv.threadsStarted(), 1);
  ASSERT_EQ(reports.size(), Links);
  for (std::size_t i = 0; i < Links; ++i) {
    EXPECT_EQ(reports[i].input, "http://share.test/s/link" + std::to_string(i));
    EXPECT_EQ(reports[i].outcome, Outcome::Converted) << reports[i].reason;
  }
}

}  // namespace
}  // namespace drovane
