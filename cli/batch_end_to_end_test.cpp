// The built drovane-cli's batch options against the share-service simulator
// on loopback: a run killed again and again and resumed each time, retries
// of a busy service, and per-host pacing and limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scratch_folder.h"
#include "testsupport/text_lines.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using simulator::SampleShares;
using testing::fileText;
using testing::ProcessResult;
using testing::RunningSimulator;

constexpr std::chrono::seconds RunLimit{120};

std::vector<nlohmann::json> jsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : testing::linesOf(text)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class BatchEndToEndTest : public testing::ProxyFreeTest {
 protected:
  void TearDown() override {
    if (simulator_) {
      EXPECT_EQ(simulator_->stop(), 0);
    }
  }

  void startSimulator(const std::vector<std::string>& options = {}) {
    simulator_ = RunningSimulator::start(DROVANE_SIMULATOR_PATH, options);
    ASSERT_TRUE(simulator_) << "the simulator did not start";
  }

  // Every input names its own page (the query makes each link unique), so a
  // record kept against the wrong input cannot pass for the right one; one
  // in eleven names a share that does not exist.
  std::string links(int count) const {
    std::string input;
    for (int i = 0; i < count; ++i) {
      const std::string code = i % 11 == 5 ? "unknown" : std::string(SampleShares[i % 3].code);
      input += simulator_->linkTo("/s/" + code + "?n=" + std::to_string(i)) + "\n";
    }
    return input;
  }

  ProcessResult runCli(const std::vector<std::string>& args, std::string_view input,
                       std::chrono::milliseconds limit = RunLimit) {
    return testing::runProcess(DROVANE_CLI_PATH, args, input, limit);
  }

  testing::ScratchFolder dir_{"batch-e2e"};
  std::optional<RunningSimulator> simulator_;
};

// Killed with SIGKILL at random moments and resumed each time, the run ends
// with the very file an uninterrupted run writes: no record lost, none twice,
// none torn, all in order. Bounded: at most MaxKills runs of at most 300 ms.
TEST_F(BatchEndToEndTest, RunKilledAgainAndAgainAndResumedEndsWithTheUninterruptedFile) {
  constexpr int Links = 5000;
  constexpr int MaxKills = 15;
  startSimulator({"--delay-ms", "2"});
  const std::string input = links(Links);
  const fs::path whole = dir_ / "whole.jsonl";
  const fs::path resumed = dir_ / "resumed.jsonl";

  const ProcessResult uninterrupted = runCli({"--json", "-j", "8", "-o", whole.string()}, input);
  ASSERT_EQ(uninterrupted.exitCode, 1) << uninterrupted.err;
  ASSERT_EQ(jsonLines(fileText(whole)).size(), static_cast<std::size_t>(Links));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(20, 300);
  const std::vector<std::string> args{"--json", "-j", "8", "-o", resumed.string(), "--resume"};
  int kills = 0;
  for (; kills < MaxKills; ++kills) {
    const ProcessResult killed = runCli(args, input, std::chrono::milliseconds(killAfterMs(random)));
    if (!killed.timedOut) break;  // it finished before the kill
  }
  const ProcessResult last = runCli(args, input);
  EXPECT_EQ(last.exitCode, 1) << last.err;
  EXPECT_GT(kills, 0) << "no run was killed";
  RecordProperty("kills", kills);
  EXPECT_EQ(fileText(resumed), fileText(whole));
}

TEST_F(BatchEndToEndTest, BusyServiceIsRetriedUntilItAnswersAndOnlyAsOftenAsAsked) {
  startSimulator({"--fail-times", "1", "--fail-status", "503"});
  const std::string input = links(6);
  const ProcessResult retried = runCli({"--json", "--retry", "1"}, input);
  EXPECT_EQ(retried.exitCode, 1) << retried.err;  // the unknown share stays unknown
  const std::vector<nlohmann::json> lines = jsonLines(retried.out);
  ASSERT_EQ(lines.size(), 6u);
  for (const nlohmann::json& line : lines) {
    const bool unknown = line["input"].get<std::string>().find("unknown") != std::string::npos;
    EXPECT_EQ(line["outcome"], unknown ? "failed" : "converted") << line;
    EXPECT_EQ(line["status"], unknown ? 404 : 200) << line;
    EXPECT_EQ(line["attempts"], 2) << line;
  }

  // Links not asked for yet get their one busy answer, and no other try.
  const ProcessResult notRetried = runCli({"--json"}, links(8).substr(input.size()));
  ASSERT_EQ(jsonLines(notRetried.out).size(), 2u);
  for (const nlohmann::json& line : jsonLines(notRetried.out)) {
    EXPECT_EQ(line["status"], 503) << line;
    EXPECT_EQ(line["attempts"], 1) << line;
  }
}

// The service names its own wait, longer than the retry's first wait of its
// own (at most five quarters of a second): the run keeps to it, then
// converts on the second try.
TEST_F(BatchEndToEndTest, BusyServiceIsRetriedAfterTheWaitItAsksFor) {
  constexpr int RetryAfterSeconds = 2;
  for (const char* status : {"429", "503"}) {
    SCOPED_TRACE(status);
    startSimulator({"--fail-times", "1", "--fail-status", status, "--retry-after", std::to_string(RetryAfterSeconds)});
    const std::string link = simulator_->shortLinkTo(SampleShares[0]);
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult retried = runCli({"--json", "--retry", "1"}, link + "\n");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(retried.exitCode, 0) << retried.err;
    const std::vector<nlohmann::json> lines = jsonLines(retried.out);
    ASSERT_EQ(lines.size(), 1u) << retried.out;
    EXPECT_EQ(lines[0]["outcome"], "converted") << lines[0];
    EXPECT_EQ(lines[0]["status"], 200) << lines[0];
    EXPECT_EQ(lines[0]["attempts"], 2) << lines[0];
    EXPECT_GE(took, std::chrono::seconds(RetryAfterSeconds));
  }
}

// A host that answers 429 is slowed down for the rest of the run: its four
// retries, due together about a second later, go out at least half a second
// apart instead.
TEST_F(BatchEndToEndTest, TooManyRequestsSlowsTheHostDown) {
  startSimulator({"--fail-times", "1", "--fail-status", "429"});
  std::string input;
  for (int i = 0; i < 4; ++i) {
    input += simulator_->linkTo("/s/" + std::string(SampleShares[0].code) + "?n=" + std::to_string(i)) + "\n";
  }
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult slowed = runCli({"--json", "-j", "4", "--retry", "1"}, input);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(slowed.exitCode, 0) << slowed.err;
  for (const nlohmann::json& line : jsonLines(slowed.out)) EXPECT_EQ(line["attempts"], 2) << line;
  EXPECT_GE(took, std::chrono::milliseconds(750 + 3 * 500));
}

TEST_F(BatchEndToEndTest, RateSpacesTheFetchesToOneHost) {
  startSimulator();
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult paced = runCli({"--json", "-j", "8", "--per-host", "2", "--rate", "20"}, links(10));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(paced.exitCode, 1) << paced.err;  // one share is unknown
  EXPECT_EQ(jsonLines(paced.out).size(), 10u);
  // Ten starts at twenty a second span at least nine twentieths of a second.
  EXPECT_GE(took, std::chrono::milliseconds(450));
}

// Counted at the server: with eight workers and late answers, the requests
// overlap there, yet never more than two at once.
TEST_F(BatchEndToEndTest, PerHostLimitsTheRequestsTheServerAnswersAtOnce) {
  const fs::path inFlight = dir_ / "in-flight.txt";
  startSimulator({"--delay-ms", "300", "--in-flight-file", inFlight.string()});
  const ProcessResult limited = runCli({"--json", "-j", "8", "--per-host", "2"}, links(12));
  EXPECT_EQ(limited.exitCode, 1) << limited.err;  // one share is unknown
  EXPECT_EQ(jsonLines(limited.out).size(), 12u);
  ASSERT_EQ(std::exchange(simulator_, std::nullopt)->stop(), 0);
  EXPECT_EQ(fileText(inFlight), "2\n") << "the most requests the simulator answered at once";
}

// A name whose lookup takes far longer than the connect time-out holds back
// only its own link: it fails at the time-out, and neither the other links
// nor the end of the run wait for the lookup's answer.
TEST_F(BatchEndToEndTest, SlowNameLookupHoldsBackOnlyItsOwnLink) {
  constexpr int Links = 40;
  startSimulator({"--delay-ms", "20"});
  const fs::path lookupDone = dir_ / "lookup-done";
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  testing::ScopedEnvironment environment;
  environment.set("LD_PRELOAD", DROVANE_SLOW_NAME_LOOKUP_PATH);
  environment.set("DROVANE_SLOW_NAME", "slow-name.test");
  environment.set("DROVANE_SLOW_NAME_MS", "30000");
  environment.set("DROVANE_SLOW_NAME_DONE", lookupDone.string());
  // The stand-in comes before the sanitizers' runtime in a sanitized build.
  environment.set("ASAN_OPTIONS", std::string(asanOptions ? asanOptions : "") + ":verify_asan_link_order=0");

  const auto start = std::chrono::steady_clock::now();
  const ProcessResult run =
      runCli({"--json", "-j", "8", "--connect-timeout", "1"}, "http://slow-name.test/s/x\n" + links(Links));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<nlohmann::json> lines = jsonLines(run.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(Links + 1)) << run.err;
  EXPECT_EQ(lines[0]["outcome"], "failed") << lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i]["status"], 0) << lines[i];
  EXPECT_FALSE(fs::exists(lookupDone)) << "the run waited " << took.count() << " ms, for the slow lookup";
  RecordProperty("run_ms", static_cast<int>(took.count()));
}

}  // namespace
}  // namespace drovane
