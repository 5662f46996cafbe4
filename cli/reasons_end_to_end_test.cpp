// The built drovane-cli against sockets on loopback that fail in each way a
// user meets: every reason says what happened, in words a person can act
// on, with the wait that ran out where one did. Every wait is short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/refusing_port.h"
#include "testsupport/net/silent_port.h"
#include "testsupport/net/test_certificates.h"

namespace drovane {
namespace {

using testing::ProcessResult;

constexpr std::chrono::seconds RunLimit{60};
constexpr const char* Path = "/s/aB3dE5fG";

// A DNS label is at most 63 bytes: the system's resolver refuses this name
// before any query goes out, so it fails here on every machine, where a
// name under .invalid alone would be asked of the network's DNS server.
const std::string UnknownName = std::string(64, 'n') + ".invalid";

std::string origin(const std::string& scheme, int port) { return scheme + "://127.0.0.1:" + std::to_string(port); }

// Trusting the test authority, as https_end_to_end_test does.
ProcessResult runCli(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"SSL_CERT_FILE=" + testing::testAuthorityFile(), DROVANE_CLI_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return testing::runProcess("/usr/bin/env", command, "", RunLimit);
}

class ReasonsEndToEndTest : public testing::ProxyFreeTest {};

TEST_F(ReasonsEndToEndTest, EachFailureSaysWhatHappened) {
  const testing::RefusingPort refusing;
  const testing::SilentPort silent;
  // A plain HTTP server answers the TLS greeting with an HTTP error, as
  // soon as its first bytes come.
  testing::ServerOptions plainOptions;
  plainOptions.requestLimit = 16;
  const testing::RawHttpServer plain({testing::replyWith(testing::rawAnswer(400, {}, "Bad Request"))}, plainOptions);
  testing::ServerOptions untrustedOptions;
  untrustedOptions.tls = testing::untrustedServer();
  const testing::RawHttpServer untrusted({testing::replyOk()}, untrustedOptions);

  const std::string plainPort = std::to_string(plain.port());
  const struct {
    std::string name;
    std::string link;
    std::vector<std::string> options;
    std::string reason;  // the reason, or its start where the HTTP client's words follow
  } cases[] = {
      {"name not found", "http://" + UnknownName + Path, {}, "name " + UnknownName + " not found"},
      {"closed port", origin("http", refusing.port()) + Path, {},
       "connection refused by 127.0.0.1:" + std::to_string(refusing.port())},
      {"plain HTTP reached with https", origin("https", plain.port()) + Path, {},
       "TLS handshake failed: the server at 127.0.0.1:" + plainPort + " does not speak TLS (plain HTTP?)"},
      {"untrusted certificate", untrusted.origin() + Path, {},
       "certificate not trusted for 127.0.0.1: SSL certificate problem: unable to get local issuer certificate"},
      {"silent TLS handshake", origin("https", silent.port()) + Path, {"--connect-timeout", "0.3"},
       "no answer from 127.0.0.1 within 0.3 s"},
      {"silent answer", origin("http", silent.port()) + Path, {"--max-time", "0.5"},
       "no answer from 127.0.0.1 within 0.5 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    args.push_back(c.link);
    const ProcessResult result = runCli(args);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "\n");
    const std::string line = "drovane-cli: \"" + c.link + "\": " + c.reason;
    EXPECT_TRUE(result.err.starts_with(line)) << result.err;
  }
}

}  // namespace
}  // namespace drovane
