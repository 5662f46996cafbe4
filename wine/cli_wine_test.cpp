// drovane-cli.exe of the Windows build, run under Wine, converting against
// the share-service simulator that runs here on loopback: the same links and
// exit codes as the Linux program. Windows ends its lines with CR LF.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/proxy_free_test.h"

namespace drovane::testing {
namespace {

using simulator::SampleShare;
using simulator::SampleShares;

std::vector<std::string> windowsLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.ends_with('\r')) << line;
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class CliUnderWine : public ProxyFreeTest {};

TEST_F(CliUnderWine, ConvertsEverySampleShareBothWays) {
  std::optional<RunningSimulator> simulator = RunningSimulator::start(DROVANE_SIMULATOR_PATH);
  ASSERT_TRUE(simulator) << "the simulator did not start";
  std::vector<std::string> args{DROVANE_CLI_EXE};
  std::vector<std::string> expected;
  for (const SampleShare& share : SampleShares) {
    args.insert(args.end(), {simulator->shortLinkTo(share), simulator->longLinkTo(share)});
    expected.insert(expected.end(), {makeLongLink(share.id, share.key), makeShortLink(share.code)});
  }
  args.push_back(simulator->linkTo("/s/unknown0"));
  expected.emplace_back();

  const ProcessResult run = runProcess(DROVANE_WINE_RUN, args, "", std::chrono::seconds(120));
  EXPECT_EQ(run.exitCode, 1) << run.err;  // the unknown share failed
  EXPECT_EQ(windowsLinesOf(run.out), expected);
  EXPECT_NE(run.err.find("unknown0"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace drovane::testing
