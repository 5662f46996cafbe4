#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "batch/ordered_batch.h"
#include "cli/command_line.h"
#include "drovane_version.h"
#include "formats/input_lines.h"
#include "env/real_env.h"
#include "formats/scripted_output_buffer.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/share_posts.h"
#include "testsupport/text_lines.h"

namespace drovane {
namespace {

using testing::linesOf;

const std::string ShortLink = "http://share.test/s/aB3dE5fG";
const std::string LongLink = "http://share.test/share/link?shareid=12345678&uk=3456789012";
// What the two links convert to.
const std::string LongFromShort = "http://pan.teskora.com/share/link?shareid=12345678&uk=3456789012";
const std::string ShortFromLong = "http://pan.teskora.com/s/aB3dE5fG";

// Pages start with ten bytes of HTML so that a marker stands past position 10.
const std::string ShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";
const std::string LongPage = "<html><p>\n{\"shorturl\":\"aB3dE5fG\"}";

FetchOutcome page(std::string body, long status = 200) { return {std::move(body), FetchFailure::None, status}; }

// Answers each link from a table, after a delay that depends on the link, so
// that parallel fetches finish out of order. Unknown links fail to connect.
class PageTableFetcher : public PageFetcher {
 public:
  std::map<std::string, FetchOutcome, std::less<>> pages{{ShortLink, page(ShortPage)}, {LongLink, page(LongPage)}};

  FetchOutcome fetch(std::string_view url) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(url.size() % 4));
    const auto it = pages.find(url);
    return it == pages.end() ? FetchOutcome{{}, FetchFailure::ConnectFailed, 0} : it->second;
  }
};

// Stands in for Ctrl-C and for ending the process: requestStop() asks the
// run to stop, and endNow records the exit code and wakes whoever waits for
// the run to end early, since the run goes on to wait for its workers.
class TestControl : public RunControl {
 public:
  void requestStop() { stop_ = true; }
  bool stopRequested() const override { return stop_; }

  void endNow(int exitCode) override {
    {
      std::lock_guard lock(mutex_);
      endedWith_ = exitCode;
    }
    ended_.notify_all();
  }

  // Waits, a bounded time, for endNow.
  void waitForEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(5), [&] { return endedWith_.has_value(); });
  }

  std::optional<int> endedWith() {
    std::lock_guard lock(mutex_);
    return endedWith_;
  }

 private:
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> endedWith_;
};

// Tells whoever waits that the run wrote to standard error; a fetcher can
// hold a link until then.
class ErrWritten {
 public:
  void tell() {
    {
      std::lock_guard lock(mutex_);
      written_ = true;
    }
    changed_.notify_all();
  }

  // Waits, a bounded time, for the first write; false if none came.
  bool waitFor() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return written_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool written_ = false;
};

// Standard error's text, telling `written` (when there is one) as it comes.
class TellingErrBuffer : public std::stringbuf {
 public:
  explicit TellingErrBuffer(ErrWritten* written) : written_(written) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::streamsize put = std::stringbuf::xsputn(text, count);
    if (written_) written_->tell();
    return put;
  }

  int_type overflow(int_type character) override {
    const int_type put = std::stringbuf::overflow(character);
    if (written_) written_->tell();
    return put;
  }

 private:
  ErrWritten* written_;
};

struct OutputFailure {
  std::size_t afterBytes = 0;
  std::errc reason = std::errc::no_space_on_device;
};

struct RunSetup {
  std::string input;
  bool errTakesProgress = false;
  std::optional<OutputFailure> outputFails;
  TestControl* control = nullptr;  // a control that never stops when null
  ErrWritten* errWritten = nullptr;  // told of the writes to standard error, when set
};

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::optional<int> endedEarlyWith;
  std::optional<FetchTimeouts> timeouts;  // what the run's fetcher was made with; none when none was made
};

CliRun run(std::vector<std::string> args, PageFetcher& fetcher, const RunSetup& setup) {
  args.insert(args.begin(), "drovane-cli");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(setup.input);
  const OutputFailure failure = setup.outputFails.value_or(OutputFailure{SIZE_MAX, std::errc::io_error});
  testing::ScriptedOutputBuffer outSink(failure.afterBytes, failure.reason);
  std::ostream out(&outSink);
  TellingErrBuffer errBuffer(setup.errWritten);
  std::ostream err(&errBuffer);
  TestControl neverStops;
  TestControl& control = setup.control ? *setup.control : neverStops;
  CliRun result;
  std::unique_ptr<FetchLoop> loop;
  const auto fetcherFor = [&](const FetchTimeouts& timeouts) -> FetchLoop& {
    result.timeouts = timeouts;
    loop = std::make_unique<ThreadedFetchLoop>(fetcher, realEnv());
    return *loop;
  };
  result.exitCode = runCli(static_cast<int>(argv.size()), argv.data(), {in, out, err, setup.errTakesProgress},
                           fetcherFor, control);
  result.out = outSink.written();
  result.err = errBuffer.str();
  result.endedEarlyWith = control.endedWith();
  return result;
}

CliRun run(std::vector<std::string> args, PageFetcher& fetcher, const std::string& input = "",
           bool errTakesProgress = false) {
  return run(std::move(args), fetcher, RunSetup{input, errTakesProgress, std::nullopt, nullptr});
}

TEST(RunCliTest, ConvertsBothWaysPickingTheDirectionFromEachLink) {
  PageTableFetcher fetcher;
  const CliRun result = run({LongLink, ShortLink}, fetcher);
  EXPECT_EQ(result.exitCode, ExitAllConverted);
  EXPECT_EQ(result.out, ShortFromLong + "\n" + LongFromShort + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(RunCliTest, SubcommandForcesTheDirection) {
  PageTableFetcher fetcher;
  // The long link's page lacks the short-to-long markers.
  const CliRun forced = run({"s2l", LongLink}, fetcher);
  EXPECT_EQ(forced.exitCode, ExitSomeFailed);
  EXPECT_EQ(forced.out, "\n");
  // A link of neither form still converts when the direction is given.
  fetcher.pages["http://mirror.test/page"] = page(LongPage);
  EXPECT_EQ(run({"l2s", "http://mirror.test/page"}, fetcher).out, ShortFromLong + "\n");
}

TEST(RunCliTest, OutputKeepsInputOrderUnderParallelFetches) {
  PageTableFetcher fetcher;
  std::string input;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string link = "http://share.test/s/code" + std::to_string(i);
    if (i % 3 != 0) fetcher.pages[link] = page(ShortPage);
    input += link + (i % 2 ? "\r\n" : "\n");
    expected += (i % 3 != 0 ? LongFromShort : "") + "\n";
  }
  const CliRun result = run({"-j", "16"}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(linesOf(result.err).size(), 100u);
}

TEST(RunCliTest, LongStandardInputBatchConvertsEveryLine) {
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(ShortPage);
  std::string input;
  for (int i = 0; i < 12000; ++i) input += "http://share.test/s/" + std::to_string(i) + "\n";
  const CliRun result = run({"s2l"}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitAllConverted);
  EXPECT_EQ(linesOf(result.out), std::vector<std::string>(12000, LongFromShort));
  EXPECT_EQ(fetcher.requests().size(), 12000u);
}

TEST(RunCliTest, ReadsStandardInputForDashAndSkipsBlankLines) {
  PageTableFetcher fetcher;
  const CliRun result = run({"l2s", "-", LongLink}, fetcher, "\n" + LongLink + "\r\n\n");
  EXPECT_EQ(result.exitCode, ExitAllConverted);
  EXPECT_EQ(result.out, ShortFromLong + "\n" + ShortFromLong + "\n");
}

// Links found in free text: each once, in the order they stand, converted
// with every batch option as links one a line are.
TEST(RunCliTest, FindLinksConvertsEveryLinkFoundInFreeText) {
  PageTableFetcher fetcher;
  const std::string post = "链接：" + ShortLink + "提取码：abcd\n<a href=\"" + LongLink + "\">" + ShortLink + "</a>\n";
  const CliRun result = run({"--find-links", "--json"}, fetcher, post);
  EXPECT_EQ(result.exitCode, ExitAllConverted);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["link"], LongFromShort);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["input"], LongLink);
}

// Each link of a post with its own code, in every form of output; plain
// output as it always was unless --with-code asks for the codes.
TEST(RunCliTest, FindLinksCarriesEachLinksCodeInEveryOutputForm) {
  PageTableFetcher fetcher;
  const std::string post = "链接：" + ShortLink + " 提取码：abcd\n" + LongLink + "\n";
  const std::vector<std::string> json = linesOf(run({"--find-links", "--json"}, fetcher, post).out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(json[0])["code"], "abcd");
  EXPECT_TRUE(nlohmann::json::parse(json[1])["code"].is_null());
  EXPECT_EQ(run({"--find-links"}, fetcher, post).out, LongFromShort + "\n" + ShortFromLong + "\n");
  EXPECT_EQ(run({"--find-links", "--with-code"}, fetcher, post).out,
            LongFromShort + " 提取码: abcd\n" + ShortFromLong + "\n");
  const CliRun csv = run({"--find-links", "--csv"}, fetcher, post);
  EXPECT_EQ(csv.exitCode, ExitAllConverted) << csv.err;
  EXPECT_EQ(csv.out, "link,converted,code,outcome,reason,status\r\n" + ShortLink + "," + LongFromShort +
                         ",abcd,converted,,200\r\n" + LongLink + "," + ShortFromLong + ",,converted,,200\r\n");
}

// A link given one a line carries its code in itself.
TEST(RunCliTest, ALinkOneALineCarriesItsOwnCode) {
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(ShortPage);
  const CliRun result = run({"--json", ShortLink + "?pwd=ab12"}, fetcher);
  EXPECT_EQ(nlohmann::json::parse(result.out)["code"], "ab12");
}

// The posts of the recogniser's table, through the whole tool.
TEST(RunCliTest, FindLinksGivesEachPostedLinkItsOwnCode) {
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(ShortPage);
  for (const testing::SharePost& post : testing::sharePosts()) {
    std::vector<testing::LinkAndCode> found;
    for (const std::string& line : linesOf(run({"--find-links", "--json"}, fetcher, post.text).out)) {
      const nlohmann::json object = nlohmann::json::parse(line);
      const nlohmann::json& code = object["code"];
      found.emplace_back(object["input"], code.is_null() ? std::string() : code.get<std::string>());
    }
    EXPECT_EQ(found, post.found) << post.what;
  }
}

// A link posted without its scheme is printed as it was found, and fetched
// over http.
TEST(RunCliTest, FindLinksFetchesALinkWithoutSchemeOverHttp) {
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(ShortPage);
  const CliRun result = run({"--find-links", "--json", "见 pan.teskora.com/s/aB3dE5fG 。"}, fetcher);
  EXPECT_EQ(result.exitCode, ExitAllConverted) << result.err;
  EXPECT_EQ(nlohmann::json::parse(result.out)["input"], "pan.teskora.com/s/aB3dE5fG");
  EXPECT_EQ(fetcher.requests(), std::vector<std::string>{"http://pan.teskora.com/s/aB3dE5fG"});
}

// A column of codes gives each row's link its code, empty and quoted ones
// too, and a repeated link its own row's code; the input's columns stay.
TEST(RunCliTest, CsvCodeColumnFillsTheCodeResultColumn) {
  PageTableFetcher fetcher;
  const std::string input = "link,提取码\r\n" + ShortLink + ",abcd\r\n" + LongLink + ",\r\n" + ShortLink + ",\"q,7\"\r\n";
  const CliRun result = run({"--csv"}, fetcher, input);
  EXPECT_EQ(result.exitCode, ExitAllConverted) << result.err;
  EXPECT_EQ(result.out, "link,提取码,converted,code,outcome,reason,status\r\n" + ShortLink + ",abcd," + LongFromShort +
                            ",abcd,converted,,200\r\n" + LongLink + ",," + ShortFromLong + ",,converted,,200\r\n" +
                            ShortLink + ",\"q,7\"," + LongFromShort + ",\"q,7\",converted,,200\r\n");
}

// Each link found is converted once, even when thousands of others stand
// between its occurrences, and in the order the links first stand.
TEST(RunCliTest, FindLinksConvertsALinkOnceHoweverFarApartItsOccurrencesStand) {
  constexpr int Links = 12'000;
  testing::FakeFetcher fetcher = testing::FakeFetcher::serving(ShortPage);
  auto numbered = [](int number) { return "http://share.test/s/Code" + std::to_string(number); };
  std::string post;
  for (int i = 0; i < Links; ++i) post += "\xC1\xB4\xBD\xD3 " + numbered(i) + "\n";
  for (int i = Links; i-- > 0;) post += numbered(i) + " ";
  const CliRun result = run({"--find-links", "--json"}, fetcher, post);
  EXPECT_EQ(result.exitCode, ExitAllConverted);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(Links));
  for (int i = 0; i < Links; ++i) ASSERT_EQ(nlohmann::json::parse(lines[i])["input"], numbered(i)) << i;
  EXPECT_EQ(fetcher.requests().size(), static_cast<std::size_t>(Links));
}

// How a run ends and what it writes where, one row per way: results and
// --help and --version on standard output; a usage error as one line on
// standard error that starts like every message of the tool, says what is
// wrong and where to read more, with nothing on standard output.
TEST(RunCliTest, ExitCodesAndWhatGoesToEachStream) {
  const std::string both = LongFromShort + "\n" + ShortFromLong + "\n";
  const std::string help = "Usage: drovane-cli ";
  const std::string tooMany = std::to_string(MaxJobs + 1);
  const std::string jobsRange = " is out of range (1 to " + std::to_string(MaxJobs) + ")";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // standard output, or its start for --help and JSON
    std::string err;  // what standard error says; empty: nothing
  } cases[] = {
      {{ShortLink, LongLink}, ExitAllConverted, both, ""},
      {{}, ExitNoLinks, "", "no links found"},  // empty standard input
      {{"-"}, ExitNoLinks, "", "no links found"},
      {{"--json", "--find-links", "no link here"}, ExitNoLinks, "", "no links found"},
      {{"--find-links"}, ExitNoLinks, "", "no links found"},
      {{"--csv"}, ExitNoLinks, "", "no links found"},
      {{ShortLink, "http://share.test/s/gone"}, ExitSomeFailed, LongFromShort + "\n\n", "connection failed"},
      {{"--json", " "}, ExitSomeFailed, R"({"input":" ","outcome":"empty_input")", "empty input"},
      {{"--help"}, ExitAllConverted, help, ""},
      {{"s2l", "--help"}, ExitAllConverted, help, ""},
      {{"l2s", "--help"}, ExitAllConverted, help, ""},
      {{"--json", "-h"}, ExitAllConverted, help, ""},
      {{"--version"}, ExitAllConverted, "drovane-cli " DROVANE_VERSION "\n", ""},
      {{"-j", "abc", ShortLink}, ExitUsageError, "", "'abc' is not a number"},
      {{"-j", "8x", ShortLink}, ExitUsageError, "", "'8x' is not a number"},
      {{"-j", "", ShortLink}, ExitUsageError, "", "'' is not a number"},
      {{"-j", "0", ShortLink}, ExitUsageError, "", "0" + jobsRange},
      {{"-j", tooMany, ShortLink}, ExitUsageError, "", tooMany + jobsRange},
      {{"--jobs", tooMany, ShortLink}, ExitUsageError, "", tooMany + jobsRange},
      {{"-j", "99999999999999999999", ShortLink}, ExitUsageError, "", "99999999999999999999 is out of range"},
      {{"--frobnicate"}, ExitUsageError, "", "--frobnicate"},
      {{ShortLink, "s2l", ShortLink}, ExitUsageError, "", "links must follow s2l"},
      {{"s2l", "--bogus", ShortLink}, ExitUsageError, "", "--bogus"},
      {{"-o", "", ShortLink}, ExitUsageError, "", "an empty FILE name; - writes to standard output"},
      {{"-o", "-", "--resume", ShortLink}, ExitUsageError, "", "--resume needs -o FILE, not -"},
      {{"--find-links", "--fetch-repeats", ShortLink}, ExitUsageError, "",
       "--fetch-repeats does not go with --find-links, which takes each link once"},
      {{"--rate", "0", ShortLink}, ExitUsageError, "", "'0' is not a rate of at least one fetch a day"},
      {{"--rate", "5e-324", ShortLink}, ExitUsageError, "", "'5e-324' is not a rate of at least one fetch a day"},
      {{"--rate", "0.00001", ShortLink}, ExitUsageError, "", "'0.00001' is not a rate of at least one fetch a day"},
      {{"--rate", "inf", ShortLink}, ExitUsageError, "", "'inf' is not a rate"},
      {{"--connect-timeout", "0", ShortLink}, ExitUsageError, "", "'0' is not a number of seconds from 0.001 to 86400"},
      {{"--connect-timeout", "0.0004", ShortLink}, ExitUsageError, "", "'0.0004' is not a number of seconds"},
      {{"--connect-timeout", "-1", ShortLink}, ExitUsageError, "", "'-1' is not a number of seconds"},
      {{"--connect-timeout", "2s", ShortLink}, ExitUsageError, "", "'2s' is not a number of seconds"},
      {{"--max-time", "", ShortLink}, ExitUsageError, "", "'' is not a number of seconds"},
      {{"--max-time", "nan", ShortLink}, ExitUsageError, "", "'nan' is not a number of seconds"},
      {{"--max-time", "86400.1", ShortLink}, ExitUsageError, "", "'86400.1' is not a number of seconds"},
      {{"--max-time", "1e999", ShortLink}, ExitUsageError, "", "'1e999' is not a number of seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    PageTableFetcher fetcher;
    const CliRun result = run(c.args, fetcher);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    const bool json = std::find(c.args.begin(), c.args.end(), "--json") != c.args.end();
    const bool wholeOutput = c.out != help && !json;
    EXPECT_EQ(wholeOutput ? result.out : result.out.substr(0, c.out.size()), c.out);
    if (c.err.empty()) {
      EXPECT_EQ(result.err, "");
      continue;
    }
    EXPECT_TRUE(result.err.starts_with("drovane-cli: ")) << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    if (c.exitCode != ExitUsageError) continue;
    EXPECT_FALSE(result.timeouts) << "a fetcher made for a run that did not start";
    EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("drovane-cli --help"), std::string::npos) << result.err;
  }
}

// Option values reach the run as given: a fractional rate stays a fraction.
TEST(RunCliTest, OptionValuesAreKeptAsGiven) {
  const char* const argv[] = {"drovane-cli", "--rate", "0.5", "--per-host", "2", "--retry", "3", "-j", "4", "-o", "-"};
  std::ostringstream out, err;
  const ParsedCommandLine parsed = parseCommandLine(std::size(argv), argv, out, err);
  ASSERT_TRUE(parsed.options) << err.str();
  EXPECT_EQ(parsed.options->rate, 0.5);
  EXPECT_EQ(parsed.options->perHost, 2);
  EXPECT_EQ(parsed.options->retries, 3);
  EXPECT_EQ(parsed.options->jobs, 4);
  EXPECT_EQ(parsed.options->output, "-");
}

// The fetcher waits as --connect-timeout and --max-time say, to the
// millisecond, and as every program does without them.
TEST(RunCliTest, TimeoutOptionsReachTheFetcher) {
  using std::chrono::milliseconds;
  const struct {
    std::vector<std::string> args;
    milliseconds connect;
    milliseconds total;
  } cases[] = {
      {{}, DefaultConnectTimeout, DefaultTotalTimeout},
      {{"--connect-timeout", "2.5"}, milliseconds(2'500), DefaultTotalTimeout},
      {{"--max-time", "0.001", "--connect-timeout", "86400"}, milliseconds(86'400'000), milliseconds(1)},
      {{"--max-time=10", "s2l"}, DefaultConnectTimeout, milliseconds(10'000)},
      {{"--connect-timeout", "1e1", "--max-time", "0.0015"}, milliseconds(10'000), milliseconds(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    PageTableFetcher fetcher;
    std::vector<std::string> args = c.args;
    args.push_back(ShortLink);
    const CliRun result = run(args, fetcher);
    EXPECT_EQ(result.exitCode, ExitAllConverted) << result.err;
    ASSERT_TRUE(result.timeouts);
    EXPECT_EQ(result.timeouts->connect, c.connect);
    EXPECT_EQ(result.timeouts->total, c.total);
  }
}

// The help's parts in the order people look for them, and a usage line that
// the parser takes as it stands: every form it shows is accepted.
TEST(RunCliTest, HelpShowsUsageOptionsExitCodesAndEnvironmentInThatOrder) {
  PageTableFetcher fetcher;
  const std::string help = run({"--help"}, fetcher).out;
  std::size_t at = 0;
  for (const char* part : {"Usage: drovane-cli [OPTIONS] [s2l|l2s] [LINK...]\n", "Options:", "--json", "--jobs",
                           "Commands:", "s2l", "l2s", "Exit codes:", "130", "http_proxy", "https_proxy", "no_proxy"}) {
    const std::size_t found = help.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " missing or out of order in\n" << help;
    at = found;
  }
  EXPECT_TRUE(help.starts_with("Usage: ")) << help;
  for (const std::string command : {"", "s2l", "l2s"}) {
    for (const std::vector<std::string>& links : {std::vector<std::string>{}, {ShortLink}, {ShortLink, "-"}}) {
      std::vector<std::string> args{"--json", "-j", "2"};
      if (!command.empty()) args.push_back(command);
      args.insert(args.end(), links.begin(), links.end());
      const CliRun result = run(args, fetcher, ShortLink + "\n");
      EXPECT_NE(result.exitCode, ExitUsageError) << ::testing::PrintToString(args) << result.err;
    }
  }
}

// Every way a link can fail, as the user reads it on standard error and a
// script reads it in the JSON "reason" and "status".
TEST(RunCliTest, FailuresExplainWhy) {
  const std::string tooLong(LineReader::MaxLineBytes + 1, 'x');
  const struct {
    std::string name;
    std::vector<std::string> args;
    FetchOutcome answer;
    std::string reason;
    long status;
  } cases[] = {
      {"blank", {"s2l", " \xA1\xA1 "}, {}, "empty input", 0},
      {"no direction", {"http://share.test/about"}, {}, "cannot tell the direction", 0},
      {"refused", {ShortLink}, {{}, FetchFailure::ConnectFailed, 0}, "fetch failed: connection failed", 0},
      {"not found",
       {ShortLink},
       page("<html>gone</html>", 404),
       "HTTP status 404, share-id marker 'yunData.SHARE_ID = \"' not found in the page",
       404},
      {"user key missing",
       {ShortLink},
       page("<html><p>\nyunData.SHARE_ID = \"1\""),
       "user-key marker 'yunData.SHARE_UK = \"' not found in the page",
       200},
      {"empty code", {LongLink}, page("<html><p>\n\"shorturl\":\"\""), "no value after the short-url marker", 200},
      {"share id too long",
       {ShortLink},
       page("<html><p>\nyunData.SHARE_ID = \"" + std::string(65, '1') + "\""),
       "share id longer than 64 characters",
       200},
      {"user key too long",
       {ShortLink},
       page("<html><p>\nyunData.SHARE_ID = \"1\";yunData.SHARE_UK = \"" + std::string(65, '2')),
       "user key longer than 64 characters",
       200},
      {"share code too long",
       {LongLink},
       page("<html><p>\n\"shorturl\":\"" + std::string(65, 'c') + "\"", 404),
       "HTTP status 404, share code longer than 64 characters",
       404},
      {"cut short",
       {LongLink},
       {"<html><p>\n\"short", FetchFailure::TransferBroken, 200},
       "fetch failed: transfer broken off",
       200},
      {"redirected to error",
       {LongLink},
       {"", FetchFailure::TimedOut, 503},
       "HTTP status 503, fetch failed: timed out",
       503},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageTableFetcher fetcher;
    fetcher.pages[ShortLink] = c.answer;
    fetcher.pages[LongLink] = c.answer;
    const CliRun plain = run(c.args, fetcher);
    EXPECT_EQ(plain.exitCode, ExitSomeFailed);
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

// What the fetch says about a failure ends up in the reason, in words a
// person can act on: what happened, the peer it tried, the proxy it went
// through (never the proxy's password), the wait that ran out, and the HTTP
// client's words where they tell more, with plain wording where it said
// nothing.
TEST(RunCliTest, FetchFailuresNameWhatFailed) {
  using enum ExpiredWait::Kind;
  using std::chrono::milliseconds;
  const std::string proxy = "http://proxy.test:3128";
  const auto details = [](std::string peer, std::string proxy, std::string words, FailureDetail detail = {},
                          std::optional<ExpiredWait> wait = {}) {
    return FetchDetails{std::move(peer), std::move(proxy), std::move(words), {}, detail, wait};
  };
  const struct {
    std::string name;
    FetchFailure failure;
    FetchDetails details;
    std::string reason;
    long status = 0;
  } cases[] = {
      {"unresolved host", FetchFailure::ResolveFailed, details("share.test:80", "", "Could not resolve host"),
       "name share.test not found"},
      {"unresolved proxy", FetchFailure::ResolveFailed,
       details("share.test:80", proxy, "Could not resolve proxy: proxy.test"), "name proxy.test not found (the proxy)"},
      {"refused", FetchFailure::ConnectFailed,
       details("127.0.0.1:1", "", "Failed to connect", FailureDetail::ConnectionRefused),
       "connection refused by 127.0.0.1:1"},
      {"unreachable", FetchFailure::ConnectFailed, details("127.0.0.1:1", "", "Network is unreachable"),
       "cannot connect to 127.0.0.1:1: Network is unreachable"},
      {"proxy refused, its password kept out", FetchFailure::ConnectFailed,
       details("proxy.test:3128", "http://user:secret@proxy.test:3128/", "", FailureDetail::ConnectionRefused),
       "connection refused by proxy.test:3128 (the proxy)"},
      {"proxy password with an @ in it", FetchFailure::ConnectFailed,
       details("proxy.test:3128", "http://user:p@ss@proxy.test:3128", ""),
       "cannot connect to proxy.test:3128 (the proxy)"},
      {"proxy as the only thing known", FetchFailure::ConnectFailed, details("", "proxy.test:3128", ""),
       "cannot connect to proxy.test:3128 (the proxy)"},
      {"plain HTTP on a TLS link", FetchFailure::TlsFailed,
       details("share.test:443", "", "wrong version number", FailureDetail::NotTls),
       "TLS handshake failed: the server at share.test:443 does not speak TLS (plain HTTP?)"},
      {"certificate", FetchFailure::TlsFailed,
       details("share.test:443", "", "SSL certificate problem: self-signed certificate",
               FailureDetail::CertificateUntrusted),
       "certificate not trusted for share.test: SSL certificate problem: self-signed certificate"},
      {"certificate of an IPv6 literal", FetchFailure::TlsFailed,
       details("[::1]:8443", "", "", FailureDetail::CertificateUntrusted), "certificate not trusted for [::1]"},
      {"other handshake failure", FetchFailure::TlsFailed, details("share.test:443", "", "unexpected eof"),
       "TLS handshake with share.test:443 failed: unexpected eof"},
      {"silent while connecting", FetchFailure::TimedOut,
       details("share.test:80", "", "Connection timed out", {}, ExpiredWait{Connect, milliseconds(30'000)}),
       "no answer from share.test within 30 s"},
      {"silent from the start", FetchFailure::TimedOut,
       details("share.test:80", "", "", {}, ExpiredWait{Silence, milliseconds(500)}),
       "no answer from share.test within 0.5 s"},
      {"silent part way", FetchFailure::TimedOut,
       details("share.test:80", "", "", {}, ExpiredWait{Silence, milliseconds(30'000)}),
       "share.test stopped sending for 30 s", 200},
      {"whole fetch too long", FetchFailure::TimedOut,
       details("share.test:80", "", "Operation timed out", {}, ExpiredWait{Total, milliseconds(2'250)}),
       "share.test did not send the whole page within 2.25 s", 200},
      {"whole fetch with no answer", FetchFailure::TimedOut,
       details("share.test:80", "", "", {}, ExpiredWait{Total, milliseconds(10'000)}),
       "no answer from share.test within 10 s"},
      {"wait unknown, through a proxy", FetchFailure::TimedOut, details("share.test:80", proxy, ""),
       "timed out talking to share.test:80 through proxy http://proxy.test:3128"},
      {"broken", FetchFailure::TransferBroken, details("share.test:80", "", ""),
       "transfer from share.test:80 broken off"},
      {"redirects", FetchFailure::TooManyRedirects, details("share.test:80", "", ""),
       "too many redirects (share.test:80)"},
      {"nothing said", FetchFailure::TlsFailed, {}, "fetch failed: TLS handshake or certificate rejected"},
      {"only the client's words", FetchFailure::ConnectFailed, details("", "", "Network is unreachable"),
       "fetch failed: connection failed: Network is unreachable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeFetcher fetcher({{}, c.failure, c.status, c.details});
    const CliRun result = run({"--json", ShortLink}, fetcher);
    EXPECT_EQ(result.exitCode, ExitSomeFailed);
    EXPECT_EQ(nlohmann::json::parse(result.out)["reason"], c.reason);
    EXPECT_EQ(result.err, "drovane-cli: \"" + ShortLink + "\": " + c.reason + "\n");
    EXPECT_EQ(result.err.find("secret"), std::string::npos);
  }
}

// A link of the other form than the command converts is named as such, with
// the command that does convert it, when its page lacked what was sought; a
// failed fetch keeps its own reason.
TEST(RunCliTest, LinkOfTheOtherFormSuggestsTheOtherCommand) {
  const struct {
    std::vector<std::string> args;
    FetchOutcome answer;
    std::string reason;
  } cases[] = {
      {{"l2s", ShortLink}, page(ShortPage), "a short link given to l2s; convert it with s2l"},
      {{"s2l", LongLink}, page(LongPage), "a long link given to s2l; convert it with l2s"},
      {{"s2l", LongLink}, page("<html><p>\nyunData.SHARE_ID = \"\""),
       "a long link given to s2l; convert it with l2s"},
      {{"l2s", ShortLink}, {{}, FetchFailure::ConnectFailed, 0}, "fetch failed: connection failed"},
      {{"l2s", "http://share.test/other"}, page(ShortPage), "short-url marker 'shorturl\":\"' not found in the page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    testing::FakeFetcher fetcher(c.answer);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--json");
    const CliRun result = run(args, fetcher);
    EXPECT_EQ(result.exitCode, ExitSomeFailed);
    EXPECT_EQ(nlohmann::json::parse(result.out)["reason"], c.reason);
  }
}

// Links files saved as "UTF-8 with BOM": the mark is neither part of the
// first link nor shown anywhere.
TEST(RunCliTest, ByteOrderMarkOfStandardInputIsSkipped) {
  PageTableFetcher fetcher;
  const CliRun result = run({"--json"}, fetcher, "\xEF\xBB\xBF" + ShortLink + "\r\nhttp://share.test/s/gone\r\n");
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["input"], ShortLink);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["link"], LongFromShort);
  EXPECT_EQ(result.out.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_EQ(result.err.find("\xEF\xBB\xBF"), std::string::npos);
}

TEST(RunCliTest, OverLongInputLineFailsAndNamesItsStart) {
  PageTableFetcher fetcher;
  const CliRun result = run({}, fetcher, std::string(LineReader::MaxLineBytes + 1, 'x') + "\n" + LongLink + "\n");
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  EXPECT_EQ(result.out, "\n" + ShortFromLong + "\n");
  EXPECT_NE(result.err.find("line longer than 65536 bytes"), std::string::npos);
  EXPECT_LT(result.err.size(), 200u);
}

// A message shows the input so that what the terminal shows is what was
// given: nothing it would act on or hide, and no password.
TEST(RunCliTest, MessagesEscapeTheInputAndHideItsPassword) {
  const struct {
    std::string input;
    std::string shown;
  } cases[] = {
      {"http://x.test/s/\x1b[2J\"\\", R"("http://x.test/s/\x1B[2J\"\\")"},
      {"http://x.test/s/co\xEF\xBB\xBF" "de", R"("http://x.test/s/co\u{FEFF}de")"},
      {"http://x.test/s/\xB7\xD6\xE2\x80\xAE", R"("http://x.test/s/\xB7\xD6\u{202E}")"},
      {"http://me:s3cret@x.test/s/code", R"("http://me:***@x.test/s/code")"},
  };
  for (const auto& c : cases) {
    PageTableFetcher fetcher;
    const CliRun result = run({"s2l", c.input}, fetcher);
    EXPECT_TRUE(result.err.starts_with("drovane-cli: " + c.shown + ": ")) << result.err;
  }
}

TEST(RunCliTest, JsonModeWritesOneObjectPerLinkAndNothingElse) {
  PageTableFetcher fetcher;
  fetcher.pages["http://share.test/s/\xB7\xD6"] = page(ShortPage);  // GBK bytes: not UTF-8
  fetcher.pages["http://me:pw@share.test/s/code"] = page(ShortPage);
  const CliRun result = run(
      {"--json", "-j", "2", ShortLink, "", "http://share.test/s/\xB7\xD6", "http://me:pw@share.test/s/code"}, fetcher);
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), 4u);
  const nlohmann::json converted = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(converted, nlohmann::json::parse(R"({"input":")" + ShortLink + R"(","outcome":"converted","link":")" +
                                             LongFromShort + R"(","code":null,"reason":null,"status":200,"attempts":1})"));
  const nlohmann::json empty = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(empty["outcome"], "empty_input");
  EXPECT_EQ(empty["reason"], "empty input");
  EXPECT_EQ(empty["attempts"], 0);  // nothing was fetched
  const nlohmann::json gbk = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(gbk["input"], "http://share.test/s/\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(gbk["link"], LongFromShort);
  const nlohmann::json withPassword = nlohmann::json::parse(lines[3]);
  EXPECT_EQ(withPassword["input"], "http://me:***@share.test/s/code");
  EXPECT_EQ(withPassword["link"], LongFromShort);
}

// Standard error taken apart. The progress line is redrawn after
// "\r\x1b[K" and follows the failure lines written in between: `progress`
// holds its texts in the order drawn, and `lines` everything else. A
// progress line left behind at the end stays in `lines` too, so that a
// comparison of them still catches it.
struct ErrorOutput {
  std::string lines;
  std::vector<std::string> progress;
};

ErrorOutput splitProgress(const std::string& err) {
  ErrorOutput parts;
  for (std::size_t start = 0; start <= err.size();) {
    const std::size_t clear = std::min(err.find("\r\x1b[K", start), err.size());
    const std::string segment = err.substr(start, clear - start);
    const std::size_t lineEnd = segment.find_last_of('\n') + 1;
    if (lineEnd < segment.size()) parts.progress.push_back(segment.substr(lineEnd));
    parts.lines += clear == err.size() ? segment : segment.substr(0, lineEnd);
    start = clear + 4;
  }
  return parts;
}

std::vector<std::string> numberedShortLinks(int count) {
  std::vector<std::string> links;
  for (int i = 0; i < count; ++i) links.push_back("http://share.test/s/" + std::to_string(i));
  return links;
}

std::string asLines(const std::vector<std::string>& links) {
  std::string text;
  for (const std::string& link : links) text += link + "\n";
  return text;
}

TEST(RunCliTest, ProgressLineOnlyWhereItFitsAndForMoreThanOneLink) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    bool errTakesProgress;
    bool shown;
  } cases[] = {
      {{ShortLink, LongLink}, "", true, true},
      {{}, ShortLink + "\n" + LongLink + "\n", true, true},
      {{ShortLink, LongLink}, "", false, false},
      {{"--no-progress", ShortLink, LongLink}, "", true, false},
      {{"l2s", "--no-progress", "-"}, LongLink + "\n" + LongLink + "\n", true, false},
      {{ShortLink}, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    PageTableFetcher fetcher;
    const CliRun result = run(c.args, fetcher, c.input, c.errTakesProgress);
    EXPECT_EQ(result.err.find("done") != std::string::npos, c.shown) << result.err;
    EXPECT_EQ(result.err.find('\x1b') != std::string::npos, c.shown) << result.err;
    // Progress never lands on standard output.
    EXPECT_EQ(result.out.find("done"), std::string::npos);
  }
}

// The count never shows a total that is not known yet: standard input's
// links are counted as "N done" until it runs dry, links given as arguments
// as "N/M" from the start. At the end the line is erased, not left behind.
// Serves the short page for every link; the links `held` picks wait first,
// a bounded time, for `release` (a progress line, the run's early end).
class HoldingFetcher : public PageFetcher {
 public:
  HoldingFetcher(std::function<bool(std::string_view url)> held, std::function<void()> release)
      : held_(std::move(held)), release_(std::move(release)) {}

  FetchOutcome fetch(std::string_view url) override {
    ++fetches;
    if (held_(url)) release_();
    return page(ShortPage);
  }

  std::atomic<int> fetches = 0;

 private:
  std::function<bool(std::string_view url)> held_;
  std::function<void()> release_;
};

TEST(RunCliTest, ProgressShowsATotalOnlyOnceItIsKnown) {
  // The second link waits for the first count, and standard input holds
  // more links than are read ahead of it, so that the count comes before
  // the input's end is read.
  ErrWritten errWritten;
  HoldingFetcher fetcher([](std::string_view url) { return url == "http://share.test/s/1"; },
                         [&] { EXPECT_TRUE(errWritten.waitFor()); });
  const int links = LinksPerFetch + 4;
  const CliRun fromInput =
      run({"-j", "1"}, fetcher, RunSetup{asLines(numberedShortLinks(links)), true, std::nullopt, nullptr, &errWritten});
  const std::vector<std::string> counts = splitProgress(fromInput.err).progress;
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.front(), "drovane-cli: 1 done, 0 failed");
  bool totalKnown = false;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::string done = std::to_string(i + 1);
    const bool withTotal = counts[i] == "drovane-cli: " + done + "/" + std::to_string(links) + " done, 0 failed";
    EXPECT_TRUE(withTotal || (!totalKnown && counts[i] == "drovane-cli: " + done + " done, 0 failed")) << counts[i];
    totalKnown = totalKnown || withTotal;
  }
  EXPECT_TRUE(fromInput.err.ends_with("\r\x1b[K")) << "progress line left behind";

  const CliRun fromArguments = run(numberedShortLinks(3), fetcher, "", true);
  EXPECT_EQ(splitProgress(fromArguments.err).progress,
            (std::vector<std::string>{"drovane-cli: 1/3 done, 0 failed", "drovane-cli: 2/3 done, 0 failed",
                                      "drovane-cli: 3/3 done, 0 failed"}));
  EXPECT_TRUE(fromArguments.err.ends_with("\r\x1b[K"));
}

// Output that cannot be written is a failure that says why, and the run stops
// converting links whose results would be lost; a reader that went away ends
// the run without a word. Whether the first result drew a progress line
// before the failed write depends on how soon the second was ready, so the
// comparison leaves erased progress lines out.
TEST(RunCliTest, WriteErrorsOnStandardOutputEndTheRun) {
  const std::string fullDisk = std::make_error_code(std::errc::no_space_on_device).message();
  const std::string closed = std::make_error_code(std::errc::bad_file_descriptor).message();
  const struct {
    std::vector<std::string> args;
    OutputFailure failure;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"--version"}, {0, std::errc::no_space_on_device}, ExitSomeFailed, "drovane-cli: write error: " + fullDisk + "\n"},
      {{"--help"}, {100, std::errc::no_space_on_device}, ExitSomeFailed, "drovane-cli: write error: " + fullDisk + "\n"},
      {{"--help"}, {0, std::errc::bad_file_descriptor}, ExitSomeFailed, "drovane-cli: write error: " + closed + "\n"},
      {{ShortLink, LongLink}, {0, std::errc::no_space_on_device}, ExitSomeFailed,
       "drovane-cli: write error: " + fullDisk + "\n"},
      {{"--json", ShortLink, LongLink}, {10, std::errc::io_error}, ExitSomeFailed,
       "drovane-cli: write error: " + std::make_error_code(std::errc::io_error).message() + "\n"},
      {{ShortLink, LongLink}, {0, std::errc::broken_pipe}, ExitBrokenPipe, ""},
      {{"--version"}, {0, std::errc::broken_pipe}, ExitBrokenPipe, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " after " + std::to_string(c.failure.afterBytes));
    PageTableFetcher fetcher;
    const CliRun result = run(c.args, fetcher, RunSetup{"", true, c.failure, nullptr});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(splitProgress(result.err).lines, c.err) << result.err;
  }
}

// Every link after the first is held until the run ends early, so each of
// the two workers takes at most one more before the write of the first
// result fails; none is taken after that.
TEST(RunCliTest, WriteErrorStopsTakingLinksAndEndsAtOnce) {
  TestControl control;
  HoldingFetcher fetcher([](std::string_view url) { return url != "http://share.test/s/0"; },
                         [&] { control.waitForEnd(); });
  const CliRun result =
      run({"-j", "2"}, fetcher, RunSetup{asLines(numberedShortLinks(500)), false, OutputFailure{}, &control});
  EXPECT_EQ(result.exitCode, ExitSomeFailed);
  EXPECT_EQ(result.endedEarlyWith, ExitSomeFailed);
  EXPECT_LE(fetcher.fetches, 3);
  EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
}

// Fetches links "http://share.test/s/N"; the one that stopsAt asks the run to
// stop, as Ctrl-C does while it is fetched, and is held until the run ended
// early.
class InterruptingFetcher : public PageFetcher {
 public:
  InterruptingFetcher(TestControl& control, std::string stopsAt) : control_(control), stopsAt_(std::move(stopsAt)) {}

  FetchOutcome fetch(std::string_view url) override {
    ++fetches;
    if (url == stopsAt_) {
      control_.requestStop();
      control_.waitForEnd();
    }
    return page(ShortPage);
  }

  std::atomic<int> fetches = 0;

 private:
  TestControl& control_;
  std::string stopsAt_;
};

TEST(RunCliTest, InterruptWritesTheResultsCompleteInOrderThenEnds) {
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string stopsAt;
    std::size_t written;
    std::string errEnd;
  } cases[] = {
      // One at a time: links 0 and 1 are complete when 2 is interrupted. The
      // progress line gives way to a finished line that says how far it got.
      {"one worker", {"-j", "1"}, "http://share.test/s/2", 2,
       "drovane-cli: 2/10 done, 0 failed\r\x1b[Kdrovane-cli: interrupted; 2/10 done, 0 failed\n"},
      // Links after 0 may be complete, but cannot be written before it.
      {"gap", {"-j", "4"}, "http://share.test/s/0", 0, "drovane-cli: interrupted; 0/10 done, 0 failed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestControl control;
    InterruptingFetcher fetcher(control, c.stopsAt);
    std::vector<std::string> args = c.args;
    const std::vector<std::string> links = numberedShortLinks(10);
    args.insert(args.end(), links.begin(), links.end());
    const CliRun result = run(args, fetcher, RunSetup{"", true, std::nullopt, &control});
    EXPECT_EQ(result.exitCode, ExitInterrupted);
    EXPECT_EQ(result.endedEarlyWith, ExitInterrupted);
    EXPECT_EQ(linesOf(result.out), std::vector<std::string>(c.written, LongFromShort));
    EXPECT_TRUE(result.err.ends_with(c.errEnd)) << result.err;
    if (c.written == 2) {
      EXPECT_EQ(fetcher.fetches, 3) << "a link was taken after the interrupt";
    }
  }
}

TEST(RunCliTest, InterruptWithoutAProgressLineStillSaysSo) {
  TestControl control;
  InterruptingFetcher fetcher(control, "http://share.test/s/1");
  const CliRun result = run({"-j", "1"}, fetcher, RunSetup{asLines(numberedShortLinks(30)), false, std::nullopt, &control});
  EXPECT_EQ(result.exitCode, ExitInterrupted);
  EXPECT_EQ(result.out, LongFromShort + "\n");
  EXPECT_EQ(result.err, "drovane-cli: interrupted; 1 done, 0 failed\n");
}

}  // namespace
}  // namespace drovane
