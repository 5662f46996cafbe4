#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "testsupport/fake_fetcher.h"

namespace drovane {
namespace {

const std::string kShortLink = "http://share.test/s/aB3dE5fG";
const std::string kLongLink = "http://share.test/share/link?shareid=12345678&uk=3456789012";
const std::string kConvertedShort = "http://pan.teskora.com/share/link?shareid=12345678&uk=3456789012";
const std::string kConvertedLong = "http://pan.teskora.com/s/aB3dE5fG";

// Pages start with ten bytes of HTML so that a marker stands past position 10.
const std::string kShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";
const std::string kLongPage = "<html><p>\n{\"shorturl\":\"aB3dE5fG\"}";

FetchOutcome page(std::string body, long status = 200) { return {std::move(body), FetchFailure::None, status}; }

// Answers each link from a table, after a delay that depends on the link, so
// that parallel fetches finish out of order. Unknown links fail to connect.
class PageTableFetcher : public PageFetcher {
 public:
  std::map<std::string, FetchOutcome, std::less<>> pages{{kShortLink, page(kShortPage)}, {kLongLink, page(kLongPage)}};

  FetchOutcome fetch(std::string_view url) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(url.size() % 4));
    const auto it = pages.find(url);
    return it == pages.end() ? FetchOutcome{{}, FetchFailure::ConnectFailed, 0} : it->second;
  }
};

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

CliRun run(std::vector<std::string> args, PageFetcher& fetcher, const std::string& input = "",
           bool errIsTerminal = false) {
  args.insert(args.begin(), "drovane-cli");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CliRun result;
  result.exitCode = runCli(static_cast<int>(argv.size()), argv.data(), {in, out, err, errIsTerminal}, fetcher);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RunCliTest, ConvertsBothWaysPickingTheDirectionFromEachLink) {
  PageTableFetcher fetcher;
  const CliRun result = run({kLongLink, kShortLink}, fetcher);
  EXPECT_EQ(result.exitCode, kExitAllConverted);
  EXPECT_EQ(result.out, kConvertedLong + "\n" + kConvertedShort + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(RunCliTest, SubcommandForcesTheDirection) {
  PageTableFetcher fetcher;
  // The long link's page lacks the short-to-long markers.
  const CliRun forced = run({"s2l", kLongLink}, fetcher);
  EXPECT_EQ(forced.exitCode, kExitSomeFailed);
  EXPECT_EQ(forced.out, "\n");
  // A link of neither form still converts when the direction is given.
  fetcher.pages["http://mirror.test/page"] = page(kLongPage);
  EXPECT_EQ(run({"l2s", "http://mirror.test/page"}, fetcher).out, kConvertedLong + "\n");
}

TEST(RunCliTest, OutputKeepsInputOrderUnderParallelFetches) {
  PageTableFetcher fetcher;
  std::string input;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string link = "http://share.test/s/code" + std::to_string(i);
    if (i % 3 != 0) fetcher.pages[link] = page(kShortPage);
    input += link + (i % 2 ? "\r\n" : "\n");
    expected += (i % 3 != 0 ? kConvertedShort : "") + "\n";
  }
  const CliRun result = run({"-j", "16"}, fetcher, input);
  EXPECT_EQ(result.exitCode, kExitSomeFailed);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(linesOf(result.err).size(), 100u);
}

TEST(RunCliTest, LongStandardInputBatchConvertsEveryLine) {
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(kShortPage);
  std::string input;
  for (int i = 0; i < 12000; ++i) input += "http://share.test/s/" + std::to_string(i) + "\n";
  const CliRun result = run({"s2l"}, fetcher, input);
  EXPECT_EQ(result.exitCode, kExitAllConverted);
  EXPECT_EQ(linesOf(result.out), std::vector<std::string>(12000, kConvertedShort));
  EXPECT_EQ(fetcher.requests().size(), 12000u);
}

TEST(RunCliTest, ReadsStandardInputForDashAndSkipsBlankLines) {
  PageTableFetcher fetcher;
  const CliRun result = run({"l2s", "-", kLongLink}, fetcher, "\n" + kLongLink + "\r\n\n");
  EXPECT_EQ(result.exitCode, kExitAllConverted);
  EXPECT_EQ(result.out, kConvertedLong + "\n" + kConvertedLong + "\n");
}

TEST(RunCliTest, ExitCodes) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{kShortLink, kLongLink}, kExitAllConverted},
      {{}, kExitAllConverted},  // empty standard input: nothing to fail
      {{kShortLink, "http://share.test/s/gone"}, kExitSomeFailed},
      {{"--json", " "}, kExitSomeFailed},
      {{"-j", "0", kShortLink}, kExitUsageError},
      {{"-j", "33", kShortLink}, kExitUsageError},
      {{"-j", "many", kShortLink}, kExitUsageError},
      {{"--frobnicate"}, kExitUsageError},
      {{kShortLink, "s2l", kShortLink}, kExitUsageError},
      {{"s2l", "--bogus", kShortLink}, kExitUsageError},
      {{"--help"}, kExitAllConverted},
      {{"s2l", "--help"}, kExitAllConverted},
      {{"--version"}, kExitAllConverted},
  };
  for (const auto& c : cases) {
    PageTableFetcher fetcher;
    const CliRun result = run(c.args, fetcher);
    EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.args) << "\n" << result.err;
  }
}

TEST(RunCliTest, HelpAndVersionGoToStandardOutputUsageErrorsToStandardError) {
  PageTableFetcher fetcher;
  const CliRun help = run({"--help"}, fetcher);
  EXPECT_NE(help.out.find("s2l"), std::string::npos);
  EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(run({"--version"}, fetcher).out, "drovane-cli " DROVANE_VERSION "\n");
  const CliRun usage = run({"-j", "0"}, fetcher);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("--help"), std::string::npos);
}

// Every way a link can fail, as the user reads it on standard error and a
// script reads it in the JSON "reason" and "status".
TEST(RunCliTest, FailuresExplainWhy) {
  const std::string tooLong(LineReader::kMaxLineBytes + 1, 'x');
  const struct {
    std::string name;
    std::vector<std::string> args;
    FetchOutcome answer;
    std::string reason;
    long status;
  } cases[] = {
      {"blank", {"s2l", " \xA1\xA1 "}, {}, "empty input", 0},
      {"no direction", {"http://share.test/about"}, {}, "cannot tell the direction", 0},
      {"refused", {kShortLink}, {{}, FetchFailure::ConnectFailed, 0}, "fetch failed: connection failed", 0},
      {"not found",
       {kShortLink},
       page("<html>gone</html>", 404),
       "HTTP status 404, share-id marker 'yunData.SHARE_ID = \"' not found in the page",
       404},
      {"user key missing",
       {kShortLink},
       page("<html><p>\nyunData.SHARE_ID = \"1\""),
       "user-key marker 'yunData.SHARE_UK = \"' not found in the page",
       200},
      {"empty code", {kLongLink}, page("<html><p>\n\"shorturl\":\"\""), "no value after the short-url marker", 200},
      {"cut short",
       {kLongLink},
       {"<html><p>\n\"short", FetchFailure::TransferBroken, 200},
       "fetch failed: transfer broken off",
       200},
      {"redirected to error",
       {kLongLink},
       {"", FetchFailure::TimedOut, 503},
       "HTTP status 503, fetch failed: timed out",
       503},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageTableFetcher fetcher;
    fetcher.pages[kShortLink] = c.answer;
    fetcher.pages[kLongLink] = c.answer;
    const CliRun plain = run(c.args, fetcher);
    EXPECT_EQ(plain.exitCode, kExitSomeFailed);
    EXPECT_EQ(plain.out, "\n");
    EXPECT_EQ(linesOf(plain.err).size(), 1u);
    EXPECT_NE(plain.err.find(c.reason), std::string::npos) << plain.err;

    std::vector<std::string> jsonArgs = c.args;
    jsonArgs.insert(jsonArgs.begin(), "--json");
    const nlohmann::json line = nlohmann::json::parse(run(jsonArgs, fetcher).out);
    EXPECT_NE(line["reason"].get<std::string>().find(c.reason), std::string::npos);
    EXPECT_EQ(line["status"], c.status == 0 ? nlohmann::json() : nlohmann::json(c.status));
    EXPECT_TRUE(line["link"].is_null());
  }
}

TEST(RunCliTest, OverLongInputLineFailsAndNamesItsStart) {
  PageTableFetcher fetcher;
  const CliRun result = run({}, fetcher, std::string(LineReader::kMaxLineBytes + 1, 'x') + "\n" + kLongLink + "\n");
  EXPECT_EQ(result.exitCode, kExitSomeFailed);
  EXPECT_EQ(result.out, "\n" + kConvertedLong + "\n");
  EXPECT_NE(result.err.find("line longer than 65536 bytes"), std::string::npos);
  EXPECT_LT(result.err.size(), 200u);
}

TEST(RunCliTest, MessagesEscapeControlBytesOfTheInput) {
  PageTableFetcher fetcher;
  const CliRun result = run({"s2l", "http://x.test/s/\x1b[2J\"\\"}, fetcher);
  EXPECT_NE(result.err.find(R"("http://x.test/s/\x1B[2J\"\\": )"), std::string::npos) << result.err;
}

TEST(RunCliTest, JsonModeWritesOneObjectPerLinkAndNothingElse) {
  PageTableFetcher fetcher;
  fetcher.pages["http://share.test/s/\xB7\xD6"] = page(kShortPage);  // GBK bytes: not UTF-8
  const CliRun result = run({"--json", "-j", "2", kShortLink, "", "http://share.test/s/\xB7\xD6"}, fetcher);
  EXPECT_EQ(result.exitCode, kExitSomeFailed);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 3u);
  const nlohmann::json converted = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(converted, nlohmann::json::parse(R"({"input":")" + kShortLink + R"(","outcome":"converted","link":")" +
                                             kConvertedShort + R"(","reason":null,"status":200,"attempts":1})"));
  const nlohmann::json empty = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(empty["outcome"], "empty_input");
  EXPECT_EQ(empty["reason"], "empty input");
  const nlohmann::json gbk = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(gbk["input"], "http://share.test/s/\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(gbk["link"], kConvertedShort);
}

TEST(RunCliTest, ProgressLineOnlyOnATerminalAndForMoreThanOneLink) {
  PageTableFetcher fetcher;
  const auto progressShown = [&](std::vector<std::string> args, const std::string& input, bool terminal) {
    return run(std::move(args), fetcher, input, terminal).err.find("links done") != std::string::npos;
  };
  EXPECT_TRUE(progressShown({kShortLink, kLongLink}, "", true));
  EXPECT_TRUE(progressShown({}, kShortLink + "\n" + kLongLink + "\n", true));
  EXPECT_FALSE(progressShown({kShortLink, kLongLink}, "", false));
  EXPECT_FALSE(progressShown({kShortLink}, "", true));
  EXPECT_FALSE(progressShown({}, kShortLink + "\n", true));
  // Progress never lands on standard output.
  EXPECT_EQ(run({kShortLink, kLongLink}, fetcher, "", true).out, kConvertedShort + "\n" + kConvertedLong + "\n");
}

}  // namespace
}  // namespace drovane
