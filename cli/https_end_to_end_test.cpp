// The built drovane-cli over HTTPS against the simulator serving TLS with the
// test certificates, trusting the test authority through SSL_CERT_FILE, as a
// user without access to the machine's trusted certificates would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/test_certificates.h"
#include "testsupport/text_lines.h"

namespace drovane {
namespace {

using simulator::SampleShare;
using simulator::SampleShares;
using testing::linesOf;
using testing::ProcessResult;
using testing::RunningSimulator;

constexpr std::chrono::seconds RunLimit{60};

// Runs the tool under /usr/bin/env, so SSL_CERT_FILE is set for the child alone and the test's own
// environment stays as it is.
ProcessResult runTrusting(const std::string& certificates, const std::vector<std::string>& args,
                          std::string_view input) {
  std::vector<std::string> command = {"SSL_CERT_FILE=" + certificates, DROVANE_CLI_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return testing::runProcess("/usr/bin/env", command, input, RunLimit);
}

class HttpsEndToEndTest : public testing::ProxyFreeTest {
 protected:
  void SetUp() override {
    const testing::TlsIdentity identity = testing::trustedServer();
    // The simulator serves TLS with the test identity that the test authority signed; start gives
    // nothing when the simulator did not come up, and the assertion stops the test there.
    secure_ = RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--tls", identity.certificateFile, identity.keyFile});
    ASSERT_TRUE(secure_) << "the TLS simulator did not start";
  }
  void TearDown() override {
    // secure_ is empty when SetUp's start failed, so only a running simulator is stopped, and a
    // stop code other than 0 fails the test.
    if (secure_) {
      EXPECT_EQ(secure_->stop(), 0);
    }
  }

  std::optional<RunningSimulator> secure_;
};

TEST_F(HttpsEndToEndTest, BatchConvertsBothWays) {
  // rfind at position 0 checks that the base URL starts with the https loopback prefix, so the
  // links really go over TLS.
  EXPECT_EQ(secure_->baseUrl().rfind("https://127.0.0.1:", 0), 0u) << secure_->baseUrl();
  std::string input;
  std::string expected;
  // Ten rounds over every sample share. The "?n=" query makes each round's short links differ as
  // text. Each short link expects its long form and each long link its short form, in input order.
  for (int round = 0; round < 10; ++round) {
    for (const SampleShare& share : SampleShares) {
      input += secure_->shortLinkTo(share) + "?n=" + std::to_string(round) + "\n" + secure_->longLinkTo(share) + "\n";
      expected += makeLongLink(share.id, share.key) + "\n" + makeShortLink(share.code) + "\n";
    }
  }
  // Eight jobs at once and no progress line; the output must still come back whole and in input
  // order.
  const ProcessResult result = runTrusting(testing::testAuthorityFile(), {"-j", "8", "--no-progress"}, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);
}

// Certificates that cannot be read fail every https link with the reason,
// and leave the http links between them alone.
TEST_F(HttpsEndToEndTest, UnreadableCertificatesFailOnlyTheHttpsLinks) {
  std::optional<RunningSimulator> plain = RunningSimulator::start(DROVANE_SIMULATOR_PATH);
  ASSERT_TRUE(plain);
  const SampleShare& share = SampleShares[0];
  const std::string input = secure_->shortLinkTo(share) + "\n" + plain->shortLinkTo(share) + "\n" +
                            secure_->shortLinkTo(share) + "?again\n";
  // The certificate path does not exist, so each https line gets an empty output line and an
  // error. The plain http line between them converts, and exit code 1 marks the failures.
  const ProcessResult result = runTrusting("/nonexistent/drovane-ca.pem", {"s2l"}, input);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "\n" + makeLongLink(share.id, share.key) + "\n\n");
  const std::vector<std::string> errors = linesOf(result.err);
  // One error line for each of the two https links, none for the plain one.
  ASSERT_EQ(errors.size(), 2u) << result.err;
  for (const std::string& error : errors) {
    EXPECT_NE(error.find("cannot read the trusted certificates: /nonexistent/drovane-ca.pem: No such file"),
              std::string::npos)
        << error;
  }
  // Stopped here, as TearDown stops only secure_.
  EXPECT_EQ(plain->stop(), 0);
}

}  // namespace
}  // namespace drovane
