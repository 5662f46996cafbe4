// The batch options of the whole tool, in process, against fake fetchers:
// output files and --resume, --retry, --csv, repeated links and their usage
// errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "cli/run_cli.h"
#include "env/real_env.h"
#include "formats/csv_records.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

// Every successful fetch returns this page with the share-id and uk markers, and Converted is the
// link the tool must build from it.
const std::string ShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";
const std::string Converted = "http://pan.teskora.com/share/link?shareid=12345678&uk=3456789012";

// Each number gives a distinct URL, so BatchFetcher's per-URL counts tell the links apart.
std::string linkNumber(int i) { return "http://share.test/s/code" + std::to_string(i); }

// Converts every link except those ending in "bad", which are not found;
// links ending in "busy" are answered 503 (Retry-After 0) the first time.
// Remembers which links it was asked for.
class BatchFetcher : public PageFetcher {
 public:
  // Runs with -j call this from several threads at once, hence the lock. Every request is counted
  // before the answer is chosen, so 404s and busy answers count as fetches too.
  FetchOutcome fetch(std::string_view url) override {
    std::lock_guard lock(mutex_);
    const int times = ++requests_[std::string(url)];
    if (url.ends_with("bad")) return {"<html>gone</html>", FetchFailure::None, 404};
    if (url.ends_with("busy") && times == 1) {
      FetchOutcome busy{"<html>busy</html>", FetchFailure::None, 503};
      // A zero Retry-After lets retries in these tests go out without waiting.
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
  // operator[] gives 0 for a URL never asked for, so an unfetched link reads as zero fetches.
  int fetchesOf(const std::string& url) {
    std::lock_guard lock(mutex_);
    return requests_[url];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> requests_;
};

// This control never asks the run to stop and ignores endNow, so runCli runs each batch to its
// end.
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

// The program name is put in front as argv[0]. The argv pointers point into args, which outlives
// the runCli call. errTakesProgress lets a test read progress lines from err.
CliRun run(std::vector<std::string> args, PageFetcher& fetcher, const std::string& input,
           bool errTakesProgress = false) {
  args.insert(args.begin(), "drovane-cli");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  NeverStop control;
  ThreadedFetchLoop loop(fetcher, realEnv());
  // Whatever time-outs the options ask for, the same loop and fetcher serve the run, so the
  // fetcher's counts cover every fetch.
  const auto fetcherFor = [&loop](const FetchTimeouts&) -> FetchLoop& { return loop; };
  const int exitCode =
      runCli(static_cast<int>(argv.size()), argv.data(), {in, out, err, errTakesProgress}, fetcherFor, control);
  return {exitCode, out.str(), err.str()};
}

class BatchRunTest : public ::testing::Test {
 protected:
  std::string fileText() const { return testing::fileText(file_); }
  void writeFile(const std::string& text) const { testing::writeFile(file_, text); }

  // Cuts the output file to its first `kept` bytes, runs again with
  // --resume, and checks that the file ends as `complete` after `fetches`
  // fetches.
  void expectResumeCompletes(const std::string& complete, std::size_t kept, std::vector<std::string> args,
                             const std::string& input, int exitCode, std::size_t fetches) {
    writeFile(complete.substr(0, kept));
    args.insert(args.end(), {"-o", file_, "--resume"});
    BatchFetcher fetcher;
    EXPECT_EQ(run(args, fetcher, input).exitCode, exitCode);
    EXPECT_EQ(fileText(), complete);
    EXPECT_EQ(fetcher.fetches(), fetches);
  }

  testing::ScratchFolder dir_{"batch"};
  std::string file_ = (dir_ / "out").string();
};

std::string linksInput(int count) {
  std::string input;
  // Every seventh link, starting at index 3 (3, 10, 17, …), gets "bad" and is answered 404, so any
  // run with four or more links ends ExitSomeFailed.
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
  // Each line is the report of its own input, in input order.
  std::istringstream lines(fileText());
  std::string line;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(std::getline(lines, line)) << i;
    const nlohmann::json report = nlohmann::json::parse(line);
    const bool bad = i % 7 == 3;
    EXPECT_EQ(report["input"], linkNumber(i) + (bad ? "bad" : "")) << line;
    EXPECT_EQ(report["outcome"], bad ? "failed" : "converted") << line;
    EXPECT_EQ(report["link"], bad ? nlohmann::json() : nlohmann::json(Converted)) << line;
    EXPECT_EQ(report["status"], bad ? 404 : 200) << line;
    EXPECT_EQ(report["attempts"], 1) << line;
  }
  EXPECT_FALSE(std::getline(lines, line));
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
    // Each pass moves keptBytes just past the next newline. With keptLines 25, it ends right after
    // the 25th line.
    for (std::size_t i = 0; i < c.keptLines; ++i) keptBytes = complete.find('\n', keptBytes) + 1;
    writeFile(complete.substr(0, keptBytes + c.tornBytes));
    BatchFetcher fetcher;
    const CliRun resumed = run({"--json", "-o", file_, "--resume"}, fetcher, input);
    EXPECT_EQ(resumed.exitCode, ExitSomeFailed) << c.what << resumed.err;  // kept or new, some fail
    EXPECT_EQ(fileText(), complete) << c.what;
    // Only the links past the kept lines are fetched again, and a torn line counts as not kept.
    EXPECT_EQ(fetcher.fetches(), 50 - c.keptLines) << c.what;
    // The first link is fetched only when no whole line was kept.
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(0)), c.keptLines == 0 ? 1 : 0) << c.what;
  }
}

TEST_F(BatchRunTest, ProgressOfAResumedRunCountsTheKeptLinksAsDone) {
  BatchFetcher fetcher;
  // Two lines are already in the file and three links are asked for. The single new conversion has
  // to read 3/3; had the kept ones not counted, it would read 1/3.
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
  // The second run finds both lines already written, so the total stays at the first run's two
  // fetches.
  const CliRun again = run({"-o", file_, "--resume", linkNumber(1), linkNumber(2)}, fetcher, "");
  EXPECT_EQ(again.exitCode, ExitAllConverted);
  EXPECT_EQ(fetcher.fetches(), 2u);
}

// A resumed run remembers the results of its kept lines: a repeat of a kept
// line after them is not fetched again, and the file ends as a run never
// interrupted leaves it. A plain file does not say why a line failed, so
// there a kept failure's repeat is fetched, once.
TEST_F(BatchRunTest, ARepeatOfAKeptLineIsNotFetchedAgain) {
  // The lines are link1, link2bad, link3, link1, link2bad, link1. Keeping the first two records
  // leaves link1's success and link2bad's failure in the file. For CSV, the third kept line is the
  // header.
  const std::string links = linkNumber(1) + "\n" + linkNumber(2) + "bad\n" + linkNumber(3) + "\n" + linkNumber(1) +
                            "\n" + linkNumber(2) + "bad\n" + linkNumber(1) + "\n";
  const struct {
    std::vector<std::string> form;
    std::string input;
    std::size_t keptLines;  // the header's among them
    int failureRepeatFetches;
  } cases[] = {
      {{}, links, 2, 1},
      {{"--json"}, links, 2, 0},
      {{"--csv"}, "link\n" + links, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.form));
    std::vector<std::string> args = c.form;
    args.insert(args.end(), {"-o", file_});
    BatchFetcher whole;
    run(args, whole, c.input);
    const std::string complete = fileText();
    std::size_t keptBytes = 0;
    for (std::size_t i = 0; i < c.keptLines; ++i) keptBytes = complete.find('\n', keptBytes) + 1;
    writeFile(complete.substr(0, keptBytes));
    args.push_back("--resume");
    BatchFetcher fetcher;
    run(args, fetcher, c.input);
    EXPECT_EQ(fileText(), complete);
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(1)), 0);
    // In plain form a failed line carries no reason, so link2bad's repeat is fetched once. JSON
    // and CSV keep the reason and fetch it never.
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(2) + "bad"), c.failureRepeatFetches);
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(3)), 1);
  }
}

TEST_F(BatchRunTest, ResumeRefusesAFileOfAnotherListOrFormAndLeavesItUntouched) {
  BatchFetcher fetcher;
  run({"--json", "-o", file_}, fetcher, linksInput(5));
  // The torn tail shows that a refused resume leaves even a partial last line in place, though a
  // resume would drop it.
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
    // Only the prefix of the message is fixed; the reason after it differs by case.
    EXPECT_NE(refused.err.find("drovane-cli: " + file_ + ": cannot resume, "), std::string::npos) << refused.err;
    EXPECT_EQ(fileText(), before) << c.what;
    EXPECT_EQ(unused.fetches(), 0u) << c.what;
  }
}

TEST_F(BatchRunTest, RetriesSettlePassingFailuresAndJsonCountsAttempts) {
  BatchFetcher fetcher;
  const std::string busy = linkNumber(1) + "busy";
  // Without --retry, the busy link gets one attempt and keeps its 503.
  const CliRun once = run({"--json", busy}, fetcher, "");
  EXPECT_EQ(once.exitCode, ExitSomeFailed);
  EXPECT_EQ(nlohmann::json::parse(once.out)["status"], 503);
  EXPECT_EQ(nlohmann::json::parse(once.out)["attempts"], 1);

  BatchFetcher fresh;
  // With --retry 2, the busy link converts on its second attempt, and the 404 is not retried. That
  // makes 2 + 1 = 3 fetches.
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
  // The header is preceded by three bytes that the output header does not repeat, and the link
  // column is "Short Link". Row 1 has a quoted comma, row 2 an empty link, and row 3 a 404.
  const std::string input = "\xEF\xBB\xBFid,note,Short Link\r\n1,\"a, b\"," + linkNumber(1) + "\r\n2,none,\r\n3,x," +
                            linkNumber(3) + "bad\r\n";
  const CliRun result = run({"--csv", "--retry", "1"}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  // The attempts column appears because --retry is given; the --column case below has none. The
  // empty row shows 0 attempts, and the reason is quoted with its inner quotes doubled.
  EXPECT_EQ(result.out,
            "id,note,Short Link,converted,code,outcome,reason,status,attempts\r\n"
            "1,\"a, b\"," + linkNumber(1) + "," + Converted + ",,converted,,200,1\r\n"
            "2,none,,,,empty_input,empty input,,0\r\n"
            "3,x," + linkNumber(3) + "bad,,,failed,\"HTTP status 404, share-id marker 'yunData.SHARE_ID = \"\"' not found in the page\",404,1\r\n");
  // Only the 404 is a failure worth a message.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;

  // --column 3 takes the third column by number, counting from one.
  const CliRun byNumber = run({"--csv", "--column", "3"}, fetcher, "a,b,c\r\nx,y," + linkNumber(1) + "\r\n");
  EXPECT_EQ(byNumber.exitCode, ExitAllConverted) << byNumber.err;
  EXPECT_EQ(byNumber.out, "a,b,c,converted,code,outcome,reason,status\r\nx,y," + linkNumber(1) + "," + Converted +
                              ",,converted,,200\r\n");
}

TEST_F(BatchRunTest, CsvResumeKeepsWholeRecordsOnly) {
  // The first record's note is a quoted field holding a newline, so a line break is not a record
  // end.
  const std::string input = "link,note\r\n" + linkNumber(1) + ",\"two\nlines\"\r\n" + linkNumber(2) + ",x\r\n";
  BatchFetcher whole;
  run({"--csv", "-o", file_}, whole, input);
  const std::string complete = fileText();
  // Cutting the file inside that note keeps only the header, so both links are fetched again.
  expectResumeCompletes(complete, complete.find("lines"), {"--csv"}, input, ExitAllConverted, 2);
}

// A row over the CSV limits fails alone, in its place, naming its row; the
// rows after it are converted, and the output resumes like any other.
TEST_F(BatchRunTest, CsvRowOverALimitFailsAloneAndTheRunGoesOn) {
  // huge is one byte over the field limit. "3," plus wide gives MaxCsvRecordFields + 2 fields.
  const std::string huge(MaxCsvFieldBytes + 1, 'x');
  const std::string wide(MaxCsvRecordFields, ',');
  const std::string input = "id,link\r\n1," + linkNumber(1) + "\r\n2,\"" + huge + "\"\r\n3," + wide + "\r\n4," +
                            linkNumber(4) + "\r\n";
  BatchFetcher fetcher;
  const CliRun result = run({"--csv", "-o", file_}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  // Rows are numbered from the header as row 1, so the huge and wide rows are rows 3 and 4. Their
  // own cells come out empty.
  const std::string expected =
      "id,link,converted,code,outcome,reason,status\r\n"
      "1," + linkNumber(1) + "," + Converted + ",,converted,,200\r\n"
      ",,,,failed,row 3 of the CSV has a field longer than 65536 bytes,\r\n"
      ",,,,failed,row 4 of the CSV has a record with more than 1024 fields,\r\n"
      "4," + linkNumber(4) + "," + Converted + ",,converted,,200\r\n";
  EXPECT_EQ(fileText(), expected);
  // Only the two well-formed rows reach the fetcher.
  EXPECT_EQ(fetcher.fetches(), 2u);
  EXPECT_NE(result.err.find("row 3 of the CSV has a field longer than 65536 bytes"), std::string::npos) << result.err;

  // The cut falls at the start of the last record, so only link 4 is fetched again.
  expectResumeCompletes(expected, expected.find("4,http"), {"--csv"}, input, ExitSomeFailed, 1);
}

// Without --column, the links come from the first column named as the
// README says, in any case and with "_" or "-" for the space.
TEST_F(BatchRunTest, CsvLinksComeFromTheFirstColumnNamedLikeALink) {
  for (const char* name : {"link", "URL", "short link", "Long_Link", "short-url", "long url"}) {
    BatchFetcher fetcher;
    // A later "url" column also matches, but the link must come from the second column, the first
    // that matches.
    const std::string input = std::string("note,") + name + ",url\r\nx," + linkNumber(1) + ",elsewhere\r\n";
    const CliRun result = run({"--csv"}, fetcher, input);
    EXPECT_EQ(result.exitCode, ExitAllConverted) << name << ": " << result.err;
    EXPECT_EQ(fetcher.fetchesOf(linkNumber(1)), 1) << name;
  }
  BatchFetcher fetcher;
  // No header name matches here, and the link comes from the first column.
  const CliRun unnamed = run({"--csv"}, fetcher, "address,note\r\n" + linkNumber(2) + ",x\r\n");
  EXPECT_EQ(unnamed.exitCode, ExitAllConverted) << unnamed.err;
  EXPECT_EQ(fetcher.fetchesOf(linkNumber(2)), 1);
}

// Rows without a link keep their place and are no failure: a CSV of only
// such rows converts nothing and ends with 0.
TEST_F(BatchRunTest, CsvOfOnlyEmptyRowsEndsWithZero) {
  BatchFetcher fetcher;
  // Row 2's quoted empty field counts as empty. Row 3 has one field only, and its output row keeps
  // one field fewer.
  const CliRun result = run({"--csv"}, fetcher, "id,link\r\n1,\r\n2,\"\"\r\n3\r\n");
  EXPECT_EQ(result.exitCode, ExitAllConverted) << result.err;
  EXPECT_EQ(result.out,
            "id,link,converted,code,outcome,reason,status\r\n"
            "1,,,,empty_input,empty input,\r\n"
            "2,,,,empty_input,empty input,\r\n"
            "3,,,empty_input,empty input,\r\n");
  EXPECT_EQ(fetcher.fetches(), 0u);
}

TEST_F(BatchRunTest, BatchOptionsThatCannotWorkAreUsageErrors) {
  // These are --resume without -o, --column without --csv, --csv with --json, --csv with link
  // arguments, bad numbers, and -o with no value.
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
    // args[0] only names the case in a failure message.
    EXPECT_EQ(result.exitCode, ExitUsageError) << args[0];
    EXPECT_TRUE(result.err.starts_with("drovane-cli: ")) << result.err;
    EXPECT_EQ(fetcher.fetches(), 0u);
  }
  BatchFetcher fetcher;
  // A named column absent from the header is a usage error about standard input.
  const CliRun noColumn = run({"--csv", "--column", "url"}, fetcher, "link\nx\n");
  EXPECT_EQ(noColumn.exitCode, ExitUsageError);
  EXPECT_EQ(noColumn.err, "drovane-cli: standard input: no column named \"url\" in the header\n");
}


// 10,000 lines naming 5,000 links, each met twice, shuffled within blocks of
// 2,000 lines (so that a repeat comes within the links remembered), some
// with spaces around them, some that fail: each link is fetched once, and
// the output is the same as when every line is fetched, but for the marks
// of the repeats in JSON.
TEST_F(BatchRunTest, RepeatedLinksAreFetchedOnceWithTheSameOutput) {
  constexpr int Links = 5000;
  constexpr int Block = 1000;  // links, each twice
  std::vector<std::string> lines;
  // A fixed seed gives the same shuffle every run.
  std::mt19937 random(16);
  for (int block = 0; block < Links / Block; ++block) {
    // An index, not an iterator, marks the block start, because push_back can move the vector's
    // storage.
    const auto blockStart = lines.end() - lines.begin();
    for (int i = 0; i < 2 * Block; ++i) {
      const int link = block * Block + i % Block;
      // Appended piece by piece: mingw's GCC 12 warns falsely of overlap in
      // a chain of + on a temporary.
      std::string line = i >= Block && link % 3 == 0 ? " " : "";
      line.append(linkNumber(link)).append(link % 7 == 3 ? "bad" : "");
      lines.push_back(std::move(line));
    }
    // Shuffling within one block keeps both lines of a link within 2,000 lines of each other.
    std::shuffle(lines.begin() + blockStart, lines.end(), random);
  }
  std::string input;
  for (const std::string& line : lines) input += line + "\n";

  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "plain");
    const std::vector<std::string> format = json ? std::vector<std::string>{"--json"} : std::vector<std::string>{};
    BatchFetcher once;
    BatchFetcher each;
    std::vector<std::string> onceArgs = {"-j", "8"};
    onceArgs.insert(onceArgs.end(), format.begin(), format.end());
    std::vector<std::string> eachArgs = onceArgs;
    // --fetch-repeats fetches every line and is the output to match.
    eachArgs.push_back("--fetch-repeats");
    const CliRun deduplicated = run(onceArgs, once, input);
    const CliRun fetchedEach = run(eachArgs, each, input);
    // Each link is fetched once, failing ones included, since their repeats take the first result
    // too.
    EXPECT_EQ(once.fetches(), Links);
    EXPECT_EQ(each.fetches(), 2 * Links);
    EXPECT_EQ(deduplicated.exitCode, fetchedEach.exitCode);
    EXPECT_EQ(deduplicated.err, fetchedEach.err);
    if (!json) {
      EXPECT_EQ(deduplicated.out, fetchedEach.out);
      continue;
    }
    std::istringstream onceLines(deduplicated.out), eachLines(fetchedEach.out);
    std::set<std::string> seen;
    std::string onceLine, eachLine;
    int repeats = 0;
    while (std::getline(eachLines, eachLine)) {
      ASSERT_TRUE(std::getline(onceLines, onceLine));
      nlohmann::json marked = nlohmann::json::parse(onceLine);
      nlohmann::json plain = nlohmann::json::parse(eachLine);
      const std::string input = plain["input"];
      // The input is trimmed of leading spaces before the lookup, so whichever of a link's two
      // lines comes first is its first sighting.
      const bool metBefore = !seen.insert(input.substr(input.find_first_not_of(' '))).second;
      EXPECT_EQ(marked.value("repeat", false), metBefore) << input;
      // A repeat reports zero attempts and is marked. After the mark is removed and attempts are
      // set to 1, it must equal the fetched line.
      EXPECT_EQ(marked["attempts"], metBefore ? 0 : 1) << input;
      marked.erase("repeat");
      marked["attempts"] = 1;
      EXPECT_EQ(marked, plain);
      repeats += metBefore ? 1 : 0;
    }
    EXPECT_FALSE(std::getline(onceLines, onceLine));
    // Each link is seen twice, so exactly one repeat per link.
    EXPECT_EQ(repeats, Links);
  }
}

}  // namespace
}  // namespace drovane
