// drovane-cli.exe of the Windows build, run under Wine, converting against
// the share-service simulator that runs here on loopback: the same links and
// exit codes as the Linux program, over HTTP and over HTTPS. Windows ends its
// lines with CR LF.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/test_certificates.h"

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

// With the test authority trusted in the Wine prefix only (the current
// user's Root store, where a user would import it), drovane-cli.exe
// converts over HTTPS against the simulator's TLS server. The link names the
// server localhost: Wine's WinINet (8.0) checks a certificate's DNS names
// but not its IP addresses, and rejects the same server named 127.0.0.1 as
// one whose certificate names another host.
TEST_F(CliUnderWine, ConvertsOverHttpsWithTheAuthorityTrustedInItsPrefix) {
  const TlsIdentity identity = trustedServer();
  std::optional<RunningSimulator> simulator =
      RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--tls", identity.certificateFile, identity.keyFile});
  ASSERT_TRUE(simulator) << "the simulator did not start";
  const ProcessResult trusted = runProcess(
      DROVANE_WINE_RUN, {DROVANE_TRUST_AUTHORITY_EXE, "Z:" + testAuthorityFile()}, "", std::chrono::seconds(60));
  ASSERT_EQ(trusted.exitCode, 0) << trusted.err;

  const SampleShare& share = SampleShares[0];
  std::string link = simulator->shortLinkTo(share);
  const std::string numericHost = "https://127.0.0.1:";
  ASSERT_TRUE(link.starts_with(numericHost)) << link;
  link.replace(0, numericHost.size(), "https://localhost:");
  const ProcessResult run = runProcess(DROVANE_WINE_RUN, {DROVANE_CLI_EXE, "s2l", link}, "", std::chrono::seconds(120));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(windowsLinesOf(run.out), std::vector<std::string>{makeLongLink(share.id, share.key)});
}

}  // namespace
}  // namespace drovane::testing
