#include "batch/link_retries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "net/host_pace.h"
#include "batch/retry_policy.h"
#include "net/polite_fetch_loop.h"
#include "net/retry_after.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/await_on_loop.h"
#include "testsupport/net/scripted_loop.h"

namespace drovane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string ShortLink = "http://share.test/s/aB3dE5fG";
const std::string ShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";

FetchOutcome answer(long status, std::string body = "<html>busy</html>") {
  return {std::move(body), FetchFailure::None, status};
}
FetchOutcome brokenFetch(FetchFailure failure) { return {{}, failure, 0}; }
FetchOutcome busyFor(seconds retryAfter) {
  FetchOutcome outcome = answer(429);
  outcome.details.retryAfter = retryAfter;
  return outcome;
}

// Gives its outcomes in turn, the last one again and again.
class ScriptedFetcher : public PageFetcher {
 public:
  explicit ScriptedFetcher(std::deque<FetchOutcome> script) : script_(std::move(script)) {}
  FetchOutcome fetch(std::string_view) override {
    ++fetches;
    if (script_.size() == 1) return script_.front();
    FetchOutcome next = std::move(script_.front());
    script_.pop_front();
    return next;
  }
  int fetches = 0;

 private:
  std::deque<FetchOutcome> script_;
};

struct RetriedLink {
  LinkReport report;
  std::vector<milliseconds> waits;  // asked for between the attempts
};

// Converts on a loop whose timers run on a hand-held clock, with the jitter
// in the middle, while the test plays the clock: each of the
// `expectedWaits` waits passes as soon as it is asked for. A wait more
// never passes, and fails the test.
RetriedLink convertPlayingTheClock(const InputLine& line, PageFetcher& fetcher, int retries,
                                   std::size_t expectedWaits) {
  testing::ManualEnv env;
  ThreadedFetchLoop loop(fetcher, env);
  const RetryPlan plan{retries, [] { return 0.5; }};
  std::jthread player([&] {
    for (std::size_t wait = 1; wait <= expectedWaits; ++wait) {
      EXPECT_TRUE(env.letNextSleepPass()) << "wait " << wait << " was never asked for";
    }
  });
  RetriedLink retried{testing::awaitOnLoop<LinkReport>(
                          loop, [&](ReportDone done) { startWithRetries(line, Mode::Auto, loop, plan, std::move(done)); }),
                      {}};
  player.join();
  for (const auto sleep : env.sleeps()) retried.waits.push_back(std::chrono::duration_cast<milliseconds>(sleep));
  return retried;
}

TEST(RetryPolicyTest, OnlyPassingTroubleIsWorthAnotherFetch) {
  struct Case {
    FailureCause cause;
    FetchFailure fetchFailure;
    long status;
    bool passing;
  } cases[] = {
      {FailureCause::FetchFailed, FetchFailure::TimedOut, 0, true},
      {FailureCause::FetchFailed, FetchFailure::ConnectFailed, 0, true},
      {FailureCause::FetchFailed, FetchFailure::TransferBroken, 200, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 408, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 429, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 500, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 502, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 503, true},
      {FailureCause::EmptyValue, FetchFailure::None, 504, true},
      {FailureCause::MarkerMissing, FetchFailure::None, 200, false},
      {FailureCause::MarkerMissing, FetchFailure::None, 404, false},
      {FailureCause::MarkerMissing, FetchFailure::None, 501, false},
      {FailureCause::FetchFailed, FetchFailure::TlsFailed, 0, false},
      {FailureCause::FetchFailed, FetchFailure::InvalidLink, 0, false},
      {FailureCause::FetchFailed, FetchFailure::ResolveFailed, 0, false},
      {FailureCause::FetchFailed, FetchFailure::BodyCapReached, 200, false},
      {FailureCause::FetchFailed, FetchFailure::Stopped, 0, false},
      {FailureCause::FetchFailed, FetchFailure::Stopped, 503, false},
  };
  for (const Case& c : cases) {
    Failed failed;
    failed.cause = c.cause;
    failed.fetchFailure = c.fetchFailure;
    failed.httpStatus = c.status;
    EXPECT_EQ(isPassingFailure(failed), c.passing) << describeFetchFailure(c.fetchFailure) << " " << c.status;
  }
}

TEST(RetryPolicyTest, WaitsDoubleWithJitterUpToTheCapAndFollowRetryAfterUpToFiveMinutes) {
  struct Case {
    int failedAttempts;
    std::optional<seconds> retryAfter;
    double jitter;
    milliseconds wait;
  } cases[] = {
      {1, {}, 0.5, milliseconds(1000)},  {1, {}, 0.0, milliseconds(750)},   {1, {}, 1.0, milliseconds(1250)},
      {2, {}, 0.5, milliseconds(2000)},  {3, {}, 0.5, milliseconds(4000)},  {6, {}, 0.5, milliseconds(32000)},
      {7, {}, 0.0, milliseconds(48000)}, {7, {}, 0.5, milliseconds(60000)}, {1000, {}, 1.0, milliseconds(60000)},
      {1, seconds(7), 0.9, seconds(7)},  {5, seconds(0), 0.5, milliseconds(0)}, {1, seconds(3600), 0.5, seconds(300)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(retryWait(c.failedAttempts, c.retryAfter, c.jitter), c.wait) << c.failedAttempts << " " << c.jitter;
  }
}

// However long a wait a server asks for, as seconds or as a date, the retry
// and the next start at its host wait five minutes at most; shorter waits
// are kept to the second.
TEST(RetryPolicyTest, RetryAfterOfAnyLengthWaitsTheCapAtMost) {
  constexpr seconds FiveMinutes{300};  // as the README and --help say
  const std::chrono::system_clock::time_point now{seconds(784111777)};  // Sun, 06 Nov 1994 08:49:37 GMT
  const HostPace::Clock::time_point start = HostPace::Clock::time_point() + seconds(1000);
  const struct {
    const char* text;
    seconds wait;
  } cases[] = {
      {"0", seconds(0)},
      {"120", seconds(120)},
      {"Sun, 06 Nov 1994 08:51:37 GMT", seconds(120)},
      {"300", FiveMinutes},
      {"301", FiveMinutes},
      {"9223372036", FiveMinutes},  // the most seconds that fit in nanoseconds
      {"9223372037", FiveMinutes},
      {"9223372036854775", FiveMinutes},  // the most seconds that fit in milliseconds
      {"9223372036854776", FiveMinutes},
      {"9223372036854775807", FiveMinutes},
      {"9223372036854775808", FiveMinutes},
      {"123456789012345678901234567890", FiveMinutes},
      {"Mon, 01 Jan 2263 00:00:00 GMT", FiveMinutes},
      {"Fri, 31 Dec 9999 23:59:59 GMT", FiveMinutes},
  };
  for (const auto& c : cases) {
    const std::optional<seconds> retryAfter = retryAfterFromText(c.text, now);
    EXPECT_EQ(retryWait(1, retryAfter, 0.5), c.wait) << c.text;
    HostPace pace(std::nullopt);
    pace.slowDown(start, retryAfter);
    EXPECT_EQ(pace.takeStart(start), start + std::max<HostPace::Clock::duration>(c.wait, milliseconds(500))) << c.text;
  }
}

TEST(LinkRetriesTest, PassingFailuresAreRetriedUntilOneConvertsAndTheReportCountsAttempts) {
  ScriptedFetcher fetcher({answer(503), brokenFetch(FetchFailure::ConnectFailed), answer(200, ShortPage)});
  const RetriedLink retried = convertPlayingTheClock({ShortLink}, fetcher, 5, 2);
  EXPECT_EQ(retried.report.outcome, Outcome::Converted);
  EXPECT_EQ(retried.report.attempts, 3);
  EXPECT_EQ(retried.report.status, 200);
  EXPECT_EQ(retried.waits, (std::vector<milliseconds>{milliseconds(1000), milliseconds(2000)}));
}

TEST(LinkRetriesTest, RetriesStopAtTheirNumberAndTheLastFailureIsReported) {
  ScriptedFetcher fetcher({busyFor(seconds(9)), answer(502)});
  const RetriedLink retried = convertPlayingTheClock({ShortLink}, fetcher, 2, 2);
  EXPECT_EQ(retried.report.outcome, Outcome::Failed);
  EXPECT_EQ(retried.report.attempts, 3);
  EXPECT_EQ(retried.report.status, 502);
  EXPECT_EQ(fetcher.fetches, 3);
  EXPECT_EQ(retried.waits, (std::vector<milliseconds>{seconds(9), milliseconds(2000)}));
}

// Attempts count the requests that went out: none for a link that was
// never sent.
TEST(LinkRetriesTest, PermanentFailuresAndRunsWithoutRetriesFetchAtMostOnce) {
  struct Case {
    const char* what;
    FetchOutcome outcome;
    int retries;
    std::string link;
    int attempts;
  } cases[] = {
      {"no marker on a 200 page", answer(200), 3, ShortLink, 1},
      {"not found", answer(404), 3, ShortLink, 1},
      {"certificate rejected", brokenFetch(FetchFailure::TlsFailed), 3, ShortLink, 1},
      {"stopped", brokenFetch(FetchFailure::Stopped), 3, ShortLink, 1},
      {"busy but no retries asked for", answer(503), 0, ShortLink, 1},
      {"a link of neither form", answer(503), 3, "http://share.test/other", 0},
      {"a link that cannot be sent", brokenFetch(FetchFailure::InvalidLink), 3, ShortLink, 0},
      {"blank input", answer(200), 3, "  ", 0},
  };
  for (const Case& c : cases) {
    ScriptedFetcher fetcher({c.outcome});
    const RetriedLink retried = convertPlayingTheClock({c.link}, fetcher, c.retries, 0);
    EXPECT_EQ(retried.report.attempts, c.attempts) << c.what;
    EXPECT_LE(fetcher.fetches, 1) << c.what;
    EXPECT_TRUE(retried.waits.empty()) << c.what;
  }
}

// Links to a host that answers every fetch 429 with a Retry-After, through a
// polite loop with fewer places than fetches: the host slows down with each
// answer, yet every retry is scheduled and every link ends after its last
// attempt. The clock moves a second at a time, for at most an hour.
TEST(LinkRetriesTest, EveryRetryToAHostThatPushesBackIsScheduledAndEveryLinkEnds) {
  constexpr int Links = 5;
  constexpr int Retries = 2;
  testing::ScriptedLoop inner;
  PoliteFetchLoop polite(inner, {std::nullopt, std::nullopt, 2});
  const RetryPlan plan{Retries, [] { return 0.5; }};
  std::vector<LinkReport> reports;
  for (int link = 0; link < Links; ++link) {
    startWithRetries({ShortLink + std::to_string(link)}, Mode::Auto, polite, plan,
                     [&](LinkReport report) { reports.push_back(std::move(report)); });
  }
  std::size_t answered = 0;
  for (int second = 0; second < 3600 && reports.size() < Links; ++second) {
    inner.runDue();
    for (; answered < inner.started().size(); ++answered) inner.answer(answered, busyFor(seconds(1)));
    inner.advance(seconds(1));
  }
  ASSERT_EQ(reports.size(), static_cast<std::size_t>(Links)) << "a link never ended";
  for (const LinkReport& report : reports) {
    EXPECT_EQ(report.attempts, Retries + 1);
    EXPECT_EQ(report.status, 429);
  }
  EXPECT_EQ(inner.started().size(), static_cast<std::size_t>(Links * (Retries + 1)));
}

}  // namespace
}  // namespace drovane
