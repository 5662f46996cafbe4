// Runs programs as child processes for end-to-end tests and benchmarks, with
// every wait bounded in time so that a hung child cannot hang the test.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/sample_shares.h"

namespace drovane::testing {

// What is left of the time until deadline, in the whole milliseconds that
// poll() takes; 0 once it has passed.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline);

// Appends what fd has ready to text; false at its end or on an error (as a
// terminal whose other side closed gives).
bool readSome(int fd, std::string& text);

struct ProcessResult {
  int exitCode = -1;      // -1 when the child did not exit by itself
  bool timedOut = false;  // the child was killed at the time limit
  std::string out;
  std::string err;
};

// Runs program with args, feeds it input on standard input, and collects its
// standard output and error until it exits or the time limit passes.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                         std::chrono::milliseconds timeLimit);

// The share-service simulator, started on a free loopback port and stopped
// when this object goes.
class RunningSimulator {
 public:
  // Empty when the simulator did not start or name its URL in time.
  static std::optional<RunningSimulator> start(const std::string& program, const std::vector<std::string>& options = {});

  RunningSimulator(RunningSimulator&& other) noexcept;
  RunningSimulator& operator=(RunningSimulator&& other) noexcept;
  ~RunningSimulator();

  const std::string& baseUrl() const { return baseUrl_; }

  // The simulator's own links to share, in the two forms: what a user
  // pastes to convert it.
  std::string shortLinkTo(const simulator::SampleShare& share) const;
  std::string longLinkTo(const simulator::SampleShare& share) const;
  // Any other path on the simulator, starting with "/".
  std::string linkTo(std::string_view path) const { return baseUrl_ + std::string(path); }

  // Sends the signal (SIGTERM unless said otherwise) and waits a bounded
  // time for the exit; the exit code, or -1 when it had to be killed.
  int stop(int signal = SIGTERM);

 private:
  RunningSimulator(pid_t pid, std::string baseUrl) : pid_(pid), baseUrl_(std::move(baseUrl)) {}

  pid_t pid_ = -1;
  std::string baseUrl_;
};

}  // namespace drovane::testing
