// The built simulator as a process ends at once when asked, whatever its
// answers are waiting for: a slow page on its way, a delay, a hold.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"

namespace drovane {
namespace {

using Clock = std::chrono::steady_clock;
using testing::millisecondsUntil;
using testing::readSome;
using testing::RunningSimulator;

constexpr std::chrono::seconds AnswerLimit{20};

// A connection to the simulator at baseUrl ("http://127.0.0.1:PORT") that
// asks for path; -1 when it cannot be made.
int requestFrom(const std::string& baseUrl, const std::string& path) {
  const int port = std::stoi(baseUrl.substr(baseUrl.rfind(':') + 1));
  const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      write(connection, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    close(connection);
    return -1;
  }
  return connection;
}

// Reads from the connection until text holds `wanted`, within the limit.
bool readUntil(int connection, std::string& text, const std::string& wanted) {
  const Clock::time_point deadline = Clock::now() + AnswerLimit;
  while (text.find(wanted) == std::string::npos) {
    pollfd ready{connection, POLLIN, 0};
    if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0 || !readSome(connection, text)) return false;
  }
  return true;
}

// Each answer is well under way (a paced page has sent its first bytes) or
// waiting when the signal comes; the simulator ends by itself, with 0,
// instead of being killed once the stop's bound of seconds has passed.
TEST(SimulatorProcessTest, EndsAtOnceOnAStopSignalWhateverItsAnswersWaitFor) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string seen;  // what the answer has sent when the signal comes
  } modes[] = {
      {"trickling a page", {"--bytes-per-second", "1", "--page-bytes", "65536"}, "\r\n\r\n"},
      {"delaying the answer", {"--delay-ms", "60000"}, ""},
      {"holding the answer", {"--hold-until", "/nonexistent/release"}, ""},
  };
  const std::string path = "/s/" + std::string(simulator::SampleShares[0].code);
  for (const auto& mode : modes) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(mode.what) + ", " + strsignal(signal));
      std::optional<RunningSimulator> simulator = RunningSimulator::start(DROVANE_SIMULATOR_PATH, mode.options);
      ASSERT_TRUE(simulator) << "the simulator did not start";
      const int connection = requestFrom(simulator->baseUrl(), path);
      ASSERT_GE(connection, 0);
      std::string received;
      EXPECT_TRUE(readUntil(connection, received, mode.seen)) << received;
      EXPECT_EQ(simulator->stop(signal), 0);
      close(connection);
    }
  }
}

}  // namespace
}  // namespace drovane
