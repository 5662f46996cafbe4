// The built drovane-cli against the share-service simulator on loopback, as
// a user or a script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "convert/link_forms.h"
#include "drovane_version.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/text_lines.h"

namespace drovane {
namespace {

using simulator::SampleShare;
using simulator::SampleShares;
using testing::linesOf;
using testing::ProcessResult;
using testing::RunningSimulator;

// Every CLI run in this file shares this limit, including the ten-thousand-link batch. That test
// checks timedOut, so a hang is reported apart from wrong output.
constexpr std::chrono::seconds RunLimit{60};

// The result carries the exit code, both outputs and whether the run hit RunLimit. The input, if
// any, is fed to the tool's standard input.
ProcessResult runCliProcess(const std::vector<std::string>& args, std::string_view input = "") {
  return testing::runProcess(DROVANE_CLI_PATH, args, input, RunLimit);
}

// Only tests that call startSimulator own a simulator. The others leave simulator_ empty, and
// TearDown then skips it.
class CliEndToEndTest : public testing::ProxyFreeTest {
 protected:
  // Options are passed to the simulator executable as its arguments, such as a page size or an
  // answer delay in milliseconds.
  void startSimulator(const std::vector<std::string>& options = {}) {
    simulator_ = RunningSimulator::start(DROVANE_SIMULATOR_PATH, options);
    ASSERT_TRUE(simulator_) << "the simulator did not start";
  }

  // A started simulator must exit with 0 on stop, so a simulator that crashed during the test
  // fails the test here.
  void TearDown() override {
    if (simulator_) {
      EXPECT_EQ(simulator_->stop(), 0) << "the simulator did not stop cleanly on SIGTERM";
    }
  }

  // Both need a successful startSimulator, because they build links that point at the running
  // simulator.
  std::string shortLinkOf(const SampleShare& share) const { return simulator_->shortLinkTo(share); }
  std::string longLinkOf(const SampleShare& share) const { return simulator_->longLinkTo(share); }

  std::optional<RunningSimulator> simulator_;
};

// Each sample is given in both forms as arguments. Each output line is the opposite form, in
// argument order.
TEST_F(CliEndToEndTest, ConvertsEverySampleShareBothWays) {
  startSimulator();
  std::vector<std::string> links;
  std::string expected;
  for (const SampleShare& share : SampleShares) {
    links.push_back(shortLinkOf(share));
    links.push_back(longLinkOf(share));
    // Each share expects two lines in input order: the long link for its short input, then the
    // short link for its long input.
    expected += makeLongLink(share.id, share.key) + "\n" + makeShortLink(share.code) + "\n";
  }
  const ProcessResult result = runCliProcess(links);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
}

TEST_F(CliEndToEndTest, LargeGbkPageConvertsWithItsMarkersAtTheEnd) {
  // The 3000001-byte pages still yield the first share's long link. The second entry, read from
  // standard input through "-", prints an empty line instead and makes the exit code 1.
  startSimulator({"--page-bytes", "3000001"});
  const ProcessResult result = runCliProcess({"s2l", shortLinkOf(SampleShares[0]), "-"}, longLinkOf(SampleShares[1]));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, makeLongLink(SampleShares[0].id, SampleShares[0].key) + "\n\n");
}

// A batch from standard input through slow answers and parallel fetches: the
// output keeps the input's order, and every failure says why on its own line.
TEST_F(CliEndToEndTest, StandardInputBatchKeepsOrderAndExplainsFailures) {
  // Each answer is delayed by 20 ms, so with -j 8 several fetches are in flight at once. The order
  // checked below must then come from the tool, not from fetches finishing one by one.
  startSimulator({"--delay-ms", "20"});
  std::string input;
  std::vector<std::string> expected;
  for (int round = 0; round < 5; ++round) {
    for (const SampleShare& share : SampleShares) {
      // The input has a CRLF ending and a blank line, but expected gets only two entries per
      // share. So the carriage return is dropped and the blank line produces no output line.
      input += longLinkOf(share) + "\r\n\n" + shortLinkOf(share) + "\n";
      expected.push_back(R"({"outcome":"converted","link":")" + makeShortLink(share.code) + "\"}");
      expected.push_back(R"({"outcome":"converted","link":")" + makeLongLink(share.id, share.key) + "\"}");
    }
    // The newline is part of the path given to linkTo and ends the line. This unknown share
    // answers 404.
    input += simulator_->linkTo("/s/unknown\n");
    expected.push_back(R"({"outcome":"failed","status":404})");
  }
  // The exit code is 1 because five of the links fail.
  const ProcessResult result = runCliProcess({"--json", "-j", "8"}, input);
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), expected.size()) << result.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json line = nlohmann::json::parse(lines[i]);
    const nlohmann::json wanted = nlohmann::json::parse(expected[i]);
    // Only fields present in the expected object are compared, so extra fields on a JSON line do
    // not fail the test.
    for (const auto& [field, value] : wanted.items()) {
      EXPECT_EQ(line[field], value) << "line " << i << ": " << lines[i];
    }
  }
  const std::vector<std::string> errors = linesOf(result.err);
  // One error line per failed link: the five unknown shares. Converted links write nothing to
  // standard error.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("/s/unknown\": HTTP status 404, share-id marker"), std::string::npos) << errors[0];
}

// A long batch where many links fail in different ways, fast and slow: every
// input line gets exactly one output line, in input order, and the exit code
// says that some failed.
TEST_F(CliEndToEndTest, TenThousandLinksGetOneLineEachInOrder) {
  startSimulator();
  const SampleShare& share = SampleShares[0];
  const std::string refused = "http://127.0.0.1:1/s/" + std::string(share.code);  // nothing listens on port 1
  // Seven kinds of input repeat in turn. Two of them convert; five fail in different ways: a 404,
  // a refused connection, a control byte in the path, an unsupported scheme, and text that is no
  // link. An empty expected string stands for the blank line printed for a failure.
  const std::pair<std::string, std::string> kinds[] = {
      {shortLinkOf(share), makeLongLink(share.id, share.key)},
      {longLinkOf(share), makeShortLink(share.code)},
      {simulator_->linkTo("/s/unknown"), ""},
      {refused, ""},
      {simulator_->linkTo("/s/a\x01b"), ""},
      {"ftp://127.0.0.1/s/x", ""},
      {"not a link", ""},
  };
  constexpr std::size_t LinkCount = 10'000;
  std::string input;
  std::vector<std::string> expected;
  std::size_t failures = 0;
  for (std::size_t i = 0; i < LinkCount; ++i) {
    const auto& [link, converted] = kinds[i % std::size(kinds)];
    input += link + "\n";
    expected.push_back(converted);
    failures += converted.empty() ? 1 : 0;
  }
  const ProcessResult result = runCliProcess({"-j", "16"}, input);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_EQ(lines.size(), LinkCount);
  // std::mismatch stops at the first differing line, and the message reports its index and both
  // texts.
  const auto mismatch = std::mismatch(lines.begin(), lines.end(), expected.begin());
  EXPECT_TRUE(mismatch.first == lines.end()) << "line " << (mismatch.first - lines.begin()) << ": \""
                                             << *mismatch.first << "\" instead of \"" << *mismatch.second << '"';
  // Each failure writes exactly one error line: 7142 in this test.
  EXPECT_EQ(linesOf(result.err).size(), failures);
  // The 0x01 byte in the failing path must reach standard error only in escaped form.
  EXPECT_EQ(result.err.find('\x01'), std::string::npos) << "a control byte reached the terminal unescaped";
}

// Failed fetches exit with 1 and still print an empty line. Bad usage (-j 0) exits with 2, writes
// nothing to standard output and points to --help.
TEST_F(CliEndToEndTest, FetchFailuresAndUsageAsTheProcessReportsThem) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string errHas;
  } cases[] = {
      {{"http://127.0.0.1:1/s/aB3dE5fG"}, 1, "\n", "connection refused by 127.0.0.1:1"},
      {{"s2l", "ftp://127.0.0.1/s/x"}, 1, "\n", "fetch failed: "},
      {{"http://127.0.0.1:1/about"}, 1, "\n", "cannot tell the direction"},
      {{"-j", "0", "http://127.0.0.1:1/s/x"}, 2, "", "--help"},
      {{"--version"}, 0, "drovane-cli " DROVANE_VERSION "\n", ""},
  };
  // No simulator is started here. Nothing listens on port 1, and TearDown skips the stop.
  for (const auto& c : cases) {
    const ProcessResult result = runCliProcess(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
  }
}

// libcurl calls a header line past its limit "Out of memory"; the user is
// told the server's answer was at fault.
TEST_F(CliEndToEndTest, OversizedHeadersAreBlamedOnTheServer) {
  // A single header line of more than a megabyte (2^20 filler bytes). The raw server sends it and
  // then closes the connection.
  const std::string hugeLine = "X-Filler: " + std::string(1 << 20, 'h');
  testing::RawHttpServer server(
      {testing::Script{testing::sendBytes(testing::rawAnswer(200, {hugeLine}, "body")), testing::closeConnection()}});
  const ProcessResult result = runCliProcess({server.origin() + "/s/aB3dE5fG"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("broken off: the server's headers are too large"), std::string::npos) << result.err;
  // libcurl's "Out of memory" wording must not reach the user.
  EXPECT_EQ(result.err.find("memory"), std::string::npos) << result.err;
}

// Asking for help is a success: exit 0, the text on standard output and nothing on standard error.
TEST_F(CliEndToEndTest, HelpGoesToStandardOutput) {
  const ProcessResult result = runCliProcess({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("Usage"), std::string::npos);
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace drovane
