// The batch options of the whole tool, in process, against fake fetchers:
// output files and --resume, --retry, --csv and their usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "cli/command_line.h"
#include "cli/run_cli.h"
#include "cli/csv_records.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;

const std::string ShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";
const std::string Converted = "http://pan.teskora.com/share/link?shareid=12345678&uk=3456789012";

std::string linkNumber(int i) { return "http://share.test/s/code" + std::to_string(i); }

// Converts every link except those ending in "bad", which are not found;
// links ending in "busy" are answered 503 (Retry-After 0) the first time.
// Remembers which links it was asked for.
class BatchFetcher : public PageFetcher {
 public:
  FetchOutcome fetch(std::string_view url) override {
    std::lock_guard lock(mutex_);
    const int times = ++requests_[std::string(url)];
    if (url.ends_with("bad")) return {"<html>gone</html>", FetchFailure::None, 404};
    if (url.ends_with("busy") && times == 1) {
      FetchOutcome busy{"<html>busy</html>", FetchFailure::None, 503};
      busy.details.retryAfter = std::chrono::seconds(0);
      return busy;
    }
    return {ShortPage, FetchFailure::None, 200};
  }

  std::size_t fetches() {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& [url, times] : requests_) total += static_cast<std::size_t>(times);
    return total;
  }
  int fetchesOf(const std::string& url) {
    std::lock_guard lock(mutex_);
    return requests_[url];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> requests_;
};

class NeverStop : public RunControl {
 public:
  bool stopRequested() const override { return false; }
  void endNow(int) override {}
};

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

CliRun run(std::vector<std::string> args, PageFetcher& fetcher, const std::string& input,
           bool errTakesProgress = false) {
  args.insert(args.begin(), "drovane-cli");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  NeverStop control;
  const int exitCode = runCli(static_cast<int>(argv.size()), argv.data(), {in, out, err, errTakesProgress}, fetcher, control);
  return {exitCode, out.str(), err.str()};
}

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("drovane-batch-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    file_ = (dir_ / "out").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string fileText() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writeFile(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }

  fs::path dir_;
  std::string file_;
};

std::string linksInput(int count) {
  std::string input;
  for (int i = 0; i < count; ++i) input += linkNumber(i) + (i % 7 == 3 ? "bad" : "") + "\n";
  return input;
}

TEST_F(BatchRunTest, OutputFileHoldsWhatStandardOutputWouldAndStandardOutputNothing) {
  BatchFetcher fetcher;
  const CliRun toStdout = run({"--json", "-j", "8"}, fetcher, linksInput(200));
  const CliRun toFile = run({"--json", "-j", "8", "-o", file_}, fetcher, linksInput(200));
  EXPECT_EQ(toFile.exitCode, ExitSomeFailed);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(fileText(), toStdout.out);
  // Without --resume the file is written afresh.
  run({"-o", file_}, fetcher, linkNumber(1));
  EXPECT_EQ(fileText(), Converted + "\n");
}

TEST_F(BatchRunTest, ResumeKeepsCompleteLinesDropsATornOneAndConvertsOnlyTheRest) {
  BatchFetcher whole;
  const std::string input = linksInput(50);
  run({"--json", "-o", file_}, whole, input);
  const std::string complete = fileText();
  struct Case {
    const char* what;
    std::size_t keptLines;
    std::size_t tornBytes;
  } cases[] = {{"nothing yet", 0, 0}, {"a torn first line", 0, 30}, {"half, torn", 25, 17}, {"all", 50, 0}};
  for (const Case& c : cases) {
    std::size_t keptBytes = 0;
    for (std::size_t i = 0; i < c.keptLines; ++i) keptBytes = complete.find('\n', keptBytes) + 1;
    writeFile(complete.substr(0, keptBytes + c.tornBytes));
    BatchFetcher fetcher;
    const CliRun resumed = run({"--json", "-o", file_, "--resume"}, fetcher, input);
    EXPECT_EQ(resumed.exitCode, ExitSomeFailed) << c.what << resumed.err;  // kept or new, some fail
    EXPECT_EQ(fileText(), complete) << c.what;
    EXPECT_EQ(fetcher.fetches(), 50 - c.keptLines) << c.what;
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(0)), c.keptLines == 0 ? 1 : 0) << c.what;
  }
}

TEST_F(BatchRunTest, ProgressOfAResumedRunCountsTheKeptLinksAsDone) {
  BatchFetcher fetcher;
  writeFile(Converted + "\n" + Converted + "\n");
  const CliRun resumed =
      run({"-o", file_, "--resume", linkNumber(1), linkNumber(2), linkNumber(3)}, fetcher, "", true);
  EXPECT_NE(resumed.err.find("3/3 done"), std::string::npos) << resumed.err;
  EXPECT_EQ(resumed.err.find("1/3 done"), std::string::npos) << resumed.err;
}

TEST_F(BatchRunTest, ResumeOfAMissingFileStartsItAndAnAllConvertedFileExitsZero) {
  BatchFetcher fetcher;
  const CliRun first = run({"-o", file_, "--resume", linkNumber(1), linkNumber(2)}, fetcher, "");
  EXPECT_EQ(first.exitCode, ExitAllConverted) << first.err;
  EXPECT_EQ(fileText(), Converted + "\n" + Converted + "\n");
  const CliRun again = run({"-o", file_, "--resume", linkNumber(1), linkNumber(2)}, fetcher, "");
  EXPECT_EQ(again.exitCode, ExitAllConverted);
  EXPECT_EQ(fetcher.fetches(), 2u);
}

TEST_F(BatchRunTest, ResumeRefusesAFileOfAnotherListOrFormAndLeavesItUntouched) {
  BatchFetcher fetcher;
  run({"--json", "-o", file_}, fetcher, linksInput(5));
  const std::string before = fileText() + "{\"inp";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {"another list", {"--json"}, linksInput(6).substr(linkNumber(0).size() + 1)},
      {"a shorter list", {"--json"}, linksInput(3)},
      {"plain lines asked for", {}, linksInput(5)},
  };
  for (const Case& c : cases) {
    writeFile(before);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", file_, "--resume"});
    BatchFetcher unused;
    const CliRun refused = run(args, unused, c.input);
    EXPECT_EQ(refused.exitCode, ExitUsageError) << c.what;
    EXPECT_NE(refused.err.find("drovane-cli: " + file_ + ": cannot resume, "), std::string::npos) << refused.err;
    EXPECT_EQ(fileText(), before) << c.what;
    EXPECT_EQ(unused.fetches(), 0u) << c.what;
  }
}

TEST_F(BatchRunTest, RetriesSettlePassingFailuresAndJsonCountsAttempts) {
  BatchFetcher fetcher;
  const std::string busy = linkNumber(1) + "busy";
  const CliRun once = run({"--json", busy}, fetcher, "");
  EXPECT_EQ(once.exitCode, ExitSomeFailed);
  EXPECT_EQ(nlohmann::json::parse(once.out)["status"], 503);
  EXPECT_EQ(nlohmann::json::parse(once.out)["attempts"], 1);

  BatchFetcher fresh;
  const CliRun retried = run({"--json", "--retry", "2", busy, linkNumber(2) + "bad"}, fresh, "");
  EXPECT_EQ(retried.exitCode, ExitSomeFailed);
  std::istringstream lines(retried.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(nlohmann::json::parse(line)["outcome"], "converted");
  EXPECT_EQ(nlohmann::json::parse(line)["attempts"], 2);
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(nlohmann::json::parse(line)["attempts"], 1);  // 404 is for good
  EXPECT_EQ(fresh.fetches(), 3u);
}

TEST_F(BatchRunTest, CsvComesBackWithTheResultColumnsAndRowsWithoutALinkKeepTheirPlace) {
  BatchFetcher fetcher;
  const std::string input = "\xEF\xBB\xBFid,note,Short Link\r\n1,\"a, b\"," + linkNumber(1) + "\r\n2,none,\r\n3,x," +
                            linkNumber(3) + "bad\r\n";
  const CliRun result = run({"--csv", "--retry", "1"}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  EXPECT_EQ(result.out,
            "id,note,Short Link,converted,outcome,reason,status,attempts\r\n"
            "1,\"a, b\"," + linkNumber(1) + "," + Converted + ",converted,,200,1\r\n"
            "2,none,,,empty_input,empty input,,0\r\n"
            "3,x," + linkNumber(3) + "bad,,failed,\"HTTP status 404, share-id marker 'yunData.SHARE_ID = \"\"' not found in the page\",404,1\r\n");
  // Only the 404 is a failure worth a message.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;

  const CliRun byNumber = run({"--csv", "--column", "3"}, fetcher, "a,b,c\r\nx,y," + linkNumber(1) + "\r\n");
  EXPECT_EQ(byNumber.exitCode, ExitAllConverted) << byNumber.err;
  EXPECT_EQ(byNumber.out, "a,b,c,converted,outcome,reason,status\r\nx,y," + linkNumber(1) + "," + Converted +
                              ",converted,,200\r\n");
}

TEST_F(BatchRunTest, CsvResumeKeepsWholeRecordsOnly) {
  const std::string input = "link,note\r\n" + linkNumber(1) + ",\"two\nlines\"\r\n" + linkNumber(2) + ",x\r\n";
  BatchFetcher whole;
  run({"--csv", "-o", file_}, whole, input);
  const std::string complete = fileText();
  writeFile(complete.substr(0, complete.find("lines")));
  BatchFetcher fetcher;
  EXPECT_EQ(run({"--csv", "-o", file_, "--resume"}, fetcher, input).exitCode, ExitAllConverted);
  EXPECT_EQ(fileText(), complete);
  EXPECT_EQ(fetcher.fetches(), 2u);
}

// A row over the CSV limits fails alone, in its place, naming its row; the
// rows after it are converted, and the output resumes like any other.
TEST_F(BatchRunTest, CsvRowOverALimitFailsAloneAndTheRunGoesOn) {
  const std::string huge(MaxCsvFieldBytes + 1, 'x');
  const std::string wide(MaxCsvRecordFields, ',');
  const std::string input = "id,link\r\n1," + linkNumber(1) + "\r\n2,\"" + huge + "\"\r\n3," + wide + "\r\n4," +
                            linkNumber(4) + "\r\n";
  BatchFetcher fetcher;
  const CliRun result = run({"--csv", "-o", file_}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  const std::string expected =
      "id,link,converted,outcome,reason,status\r\n"
      "1," + linkNumber(1) + "," + Converted + ",converted,,200\r\n"
      ",,,failed,row 3 of the CSV has a field longer than 65536 bytes,\r\n"
      ",,,failed,row 4 of the CSV has a record with more than 1024 fields,\r\n"
      "4," + linkNumber(4) + "," + Converted + ",converted,,200\r\n";
  EXPECT_EQ(fileText(), expected);
  EXPECT_EQ(fetcher.fetches(), 2u);
  EXPECT_NE(result.err.find("row 3 of the CSV has a field longer than 65536 bytes"), std::string::npos) << result.err;

  writeFile(expected.substr(0, expected.find("4,http")));
  BatchFetcher resumed;
  EXPECT_EQ(run({"--csv", "-o", file_, "--resume"}, resumed, input).exitCode, ExitSomeFailed);
  EXPECT_EQ(fileText(), expected);
  EXPECT_EQ(resumed.fetches(), 1u);
}

TEST_F(BatchRunTest, BatchOptionsThatCannotWorkAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--resume"},
      {"--column", "link"},
      {"--csv", "--json"},
      {"--csv", "http://share.test/s/x"},
      {"--retry", "-1"},
      {"--retry", "many"},
      {"--per-host", "0"},
      {"--rate", "0"},
      {"--rate", "nan"},
      {"--rate", "1x"},
      {"-o"},
  };
  for (const std::vector<std::string>& args : cases) {
    BatchFetcher fetcher;
    const CliRun result = run(args, fetcher, "");
    EXPECT_EQ(result.exitCode, ExitUsageError) << args[0];
    EXPECT_TRUE(result.err.starts_with("drovane-cli: ")) << result.err;
    EXPECT_EQ(fetcher.fetches(), 0u);
  }
  BatchFetcher fetcher;
  const CliRun noColumn = run({"--csv", "--column", "url"}, fetcher, "link\nx\n");
  EXPECT_EQ(noColumn.exitCode, ExitUsageError);
  EXPECT_EQ(noColumn.err, "drovane-cli: standard input: no column named \"url\" in the header\n");
}

}  // namespace
}  // namespace drovane
