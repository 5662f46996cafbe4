// The built drovane-cli as a process meets what its surroundings do to it: a
// full disk or a closed descriptor as standard output, a reader that went
// away, Ctrl-C and the signals to end, and a terminal (or not) as standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/silent_port.h"
#include "testsupport/scratch_folder.h"

extern char** environ;

namespace drovane {
namespace {

using Clock = std::chrono::steady_clock;
using simulator::SampleShares;
using testing::millisecondsUntil;
using testing::readSome;
using testing::RunningSimulator;

constexpr std::chrono::seconds RunLimit{20};

// Where the tool's standard output goes.
enum class Output { Pipe, FullDisk, Closed, PipeWithoutReader, Terminal };

struct Launch {
  std::vector<std::string> args;
  Output out = Output::Pipe;
  bool errOnTerminal = false;
  bool sigpipeDefault = false;  // else ignored, as this test process has it
  std::optional<std::string> term = std::nullopt;  // TERM as the parent has it when absent
  std::optional<std::string> input = "/dev/null";  // what standard input opens; none: closed
};

struct Ended {
  bool signalled = false;
  int code = -1;  // the exit code, or the signal when signalled; -1 when killed at the time limit
  std::string out;
  std::string err;  // standard error, or what the terminal showed
};

// A pseudo-terminal: the tool writes to `follower`, the test reads `leader`.
struct Terminal {
  int leader = -1;
  int follower = -1;

  static Terminal open() {
    Terminal terminal;
    terminal.leader = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.leader < 0 || grantpt(terminal.leader) != 0 || unlockpt(terminal.leader) != 0) return terminal;
    terminal.follower = ::open(ptsname(terminal.leader), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return terminal;
  }
};

// The tool, running, with its outputs as launch asked for.
class RunningCli {
 public:
  explicit RunningCli(const Launch& launch) {
    signal(SIGPIPE, SIG_IGN);
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{-1, -1};
    if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) return;
    if (launch.errOnTerminal || launch.out == Output::Terminal) terminal_ = Terminal::open();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (launch.input) {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, launch.input->c_str(), O_RDONLY, 0);
    } else {
      posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    }
    switch (launch.out) {
      case Output::Pipe:
      case Output::PipeWithoutReader: posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO); break;
      case Output::FullDisk: posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0); break;
      case Output::Closed: posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO); break;
      case Output::Terminal: posix_spawn_file_actions_adddup2(&actions, terminal_.follower, STDOUT_FILENO); break;
    }
    posix_spawn_file_actions_adddup2(&actions, launch.errOnTerminal ? terminal_.follower : err[1], STDERR_FILENO);
    if (launch.out == Output::PipeWithoutReader) close(out[0]);  // nobody will ever read
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    if (launch.sigpipeDefault) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> arguments{DROVANE_CLI_PATH};
    arguments.insert(arguments.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(launch.term);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, DROVANE_CLI_PATH, &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    close(err[1]);
    if (terminal_.follower >= 0) close(terminal_.follower);
    out_ = launch.out == Output::PipeWithoutReader ? -1 : out[0];
    err_ = launch.errOnTerminal ? terminal_.leader : err[0];
    if (launch.out == Output::Terminal) out_ = terminal_.leader;
  }

  ~RunningCli() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {out_, err_, terminal_.leader}) {
      if (fd >= 0) close(fd);
    }
  }

  bool started() const { return pid_ > 0; }

  // Reads standard output until it holds a whole line, within the time limit.
  bool waitForFirstLine() {
    const Clock::time_point deadline = Clock::now() + RunLimit;
    while (ended_.out.find('\n') == std::string::npos) {
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0 || !readSome(out_, ended_.out)) return false;
    }
    return true;
  }

  void stopWith(int signal) const { kill(pid_, signal); }

  // Collects the rest of both outputs and the way the tool ended.
  Ended finish() {
    const Clock::time_point deadline = Clock::now() + RunLimit;
    std::array<int, 2> fds{out_, err_};
    while (fds[0] >= 0 || fds[1] >= 0) {
      std::array<pollfd, 2> ready{{{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}}};
      if (poll(ready.data(), ready.size(), millisecondsUntil(deadline)) <= 0) break;
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (ready[i].revents != 0 && !readSome(fds[i], i == 0 ? ended_.out : ended_.err)) fds[i] = -1;
      }
    }
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) return ended_;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    ended_.signalled = WIFSIGNALED(status);
    ended_.code = ended_.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return ended_;
  }

 private:
  static std::vector<std::string> environmentWith(const std::optional<std::string>& term) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (!std::string_view(*variable).starts_with("TERM=")) environment.emplace_back(*variable);
    }
    if (term) environment.push_back("TERM=" + *term);
    return environment;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  Terminal terminal_;
  Ended ended_;
};

Ended runToEnd(const Launch& launch) {
  RunningCli cli(launch);
  EXPECT_TRUE(cli.started());
  return cli.finish();
}

class CliProcessTest : public testing::ProxyFreeTest {
 protected:
  void SetUp() override {
    simulator_ = RunningSimulator::start(DROVANE_SIMULATOR_PATH);
    ASSERT_TRUE(simulator_) << "the simulator did not start";
  }

  std::string shortLink(std::size_t share = 0) const {
    return simulator_->shortLinkTo(SampleShares[share]);
  }
  std::string converted(std::size_t share = 0) const {
    return makeLongLink(SampleShares[share].id, SampleShares[share].key);
  }

  std::optional<RunningSimulator> simulator_;
};

TEST_F(CliProcessTest, OutputThatCannotBeWrittenIsAFailureThatSaysWhy) {
  const struct {
    std::vector<std::string> args;
    Output out;
    std::string reason;
  } cases[] = {
      {{"--version"}, Output::FullDisk, "No space left on device"},
      {{"--help"}, Output::FullDisk, "No space left on device"},
      {{"s2l", shortLink()}, Output::FullDisk, "No space left on device"},
      {{"--version"}, Output::Closed, "Bad file descriptor"},
      {{"--json", shortLink(), shortLink(1)}, Output::Closed, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Ended ended = runToEnd({c.args, c.out});
    EXPECT_FALSE(ended.signalled);
    EXPECT_EQ(ended.code, 1);
    EXPECT_EQ(ended.err, "drovane-cli: write error: " + c.reason + "\n");
  }
}

// Standard input that cannot be read (a directory, or closed) ends the run
// with the system's reason, not with an abort.
TEST_F(CliProcessTest, InputThatCannotBeReadIsAFailureThatSaysWhy) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> input;
    int code;
    std::string reason;
  } cases[] = {
      {{"s2l"}, "/", 1, "Is a directory"},
      {{"s2l"}, std::nullopt, 1, "Bad file descriptor"},
      {{shortLink(), "-"}, "/", 1, "Is a directory"},
      {{"--csv"}, "/", 2, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " < " + c.input.value_or("(closed)"));
    Launch launch{c.args};
    launch.input = c.input;
    const Ended ended = runToEnd(launch);
    EXPECT_FALSE(ended.signalled);
    EXPECT_EQ(ended.code, c.code);
    EXPECT_THAT(ended.err, ::testing::EndsWith("drovane-cli: standard input: " + c.reason + "\n"));
  }
}

// A closed standard stream keeps its number: a file the run opens never
// takes it. With standard input closed, -o FILE (even the file a shell
// would have read) is left as it is and never read as the input; with
// standard output closed, -o FILE still gets the results.
TEST_F(CliProcessTest, ClosedStandardStreamsAreNeverTakenByTheOutputFile) {
  const testing::ScratchFolder dir("closed-streams");
  const std::string file = (dir / "in.txt").string();
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> input;
    Output out;
    int code;
    std::string err;
    std::string fileAfter;
  } cases[] = {
      {"input closed", {"s2l", "-o", file}, std::nullopt, Output::Pipe, 1,
       "drovane-cli: standard input: Bad file descriptor\n", shortLink() + "\n"},
      {"output closed", {"s2l", "-o", file, shortLink()}, "/dev/null", Output::Closed, 0, "", converted() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::writeFile(file, shortLink() + "\n");
    Launch launch{c.args, c.out};
    launch.input = c.input;
    const Ended ended = runToEnd(launch);
    EXPECT_FALSE(ended.signalled);
    EXPECT_EQ(ended.code, c.code);
    EXPECT_EQ(ended.err, c.err);
    EXPECT_EQ(testing::fileText(file), c.fileAfter);
  }
}

// As `drovane-cli ... | head -1` does once head has its line: no message, and
// an end that the shell reports as 141, by the signal or by the exit code.
TEST_F(CliProcessTest, ReaderThatWentAwayEndsTheRunQuietly) {
  for (const bool sigpipeDefault : {true, false}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {shortLink(), shortLink(1)}}) {
      SCOPED_TRACE(::testing::PrintToString(args) + (sigpipeDefault ? " SIGPIPE default" : " SIGPIPE ignored"));
      const Ended ended = runToEnd({args, Output::PipeWithoutReader, false, sigpipeDefault});
      EXPECT_TRUE((ended.signalled && ended.code == SIGPIPE) || (!ended.signalled && ended.code == 141))
          << ended.signalled << " " << ended.code;
      EXPECT_EQ(ended.err, "");
    }
  }
}

// Ctrl-C, or a signal to end, while a page is still awaited: the result
// before it is written, the run says it was interrupted and ends with the
// shell's code for the signal at once, without waiting for the page.
TEST_F(CliProcessTest, StopSignalWritesWhatIsCompleteAndEndsAtOnce) {
  const testing::SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const std::string slowLink = "http://127.0.0.1:" + std::to_string(silent.port()) + "/s/slow";
  const struct {
    int signal;
    int code;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    RunningCli cli({{"-j", "3", shortLink(), slowLink, shortLink(2)}});
    ASSERT_TRUE(cli.waitForFirstLine());
    const Clock::time_point stopped = Clock::now();
    cli.stopWith(c.signal);
    const Ended ended = cli.finish();
    EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(10));
    EXPECT_FALSE(ended.signalled);
    EXPECT_EQ(ended.code, c.code);
    EXPECT_EQ(ended.out, converted() + "\n");
    EXPECT_EQ(ended.err, "drovane-cli: interrupted; 1/3 done, 0 failed\n");
  }
}

// The progress line appears on a terminal that takes escape codes only, and
// never in a file or pipe.
TEST_F(CliProcessTest, ProgressLineOnlyOnATerminalThatTakesIt) {
  const struct {
    std::string name;
    bool errOnTerminal;
    std::optional<std::string> term;
    std::vector<std::string> options;
    bool shown;
  } cases[] = {
      {"terminal", true, "xterm", {}, true},
      {"dumb terminal", true, "dumb", {}, false},
      {"turned off", true, "xterm", {"--no-progress"}, false},
      {"pipe", false, "xterm", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    for (std::size_t share = 0; share < 3; ++share) args.push_back(shortLink(share));
    const Ended ended = runToEnd({args, Output::Pipe, c.errOnTerminal, false, c.term});
    EXPECT_EQ(ended.code, 0);
    EXPECT_EQ(ended.out, converted(0) + "\n" + converted(1) + "\n" + converted(2) + "\n");
    EXPECT_EQ(ended.err.find("3/3 done") != std::string::npos, c.shown) << ended.err;
    EXPECT_EQ(ended.err.find('\x1b') != std::string::npos, c.shown) << ended.err;
  }
}

// A host that answers every request 429 is listed first, with more links
// than places: it slows itself down, doubling its wait with each answer, and
// holds back only its own links, so the other host's links go out within
// seconds instead of after the busy host's minutes of waits. The run is
// stopped once they all arrived.
TEST_F(CliProcessTest, HostThatPushesBackHoldsBackOnlyItsOwnLinks) {
  constexpr std::size_t BusyLinks = 40;
  constexpr std::size_t HealthyLinks = 10;
  constexpr std::chrono::seconds Patience{30};  // the goal is 5 s; the busy host's waits add up to minutes
  const std::optional<RunningSimulator> busy =
      RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--fail-times", "1000000", "--fail-status", "429"});
  ASSERT_TRUE(busy) << "the busy simulator did not start";
  testing::ServerOptions elsewhere;
  elsewhere.otherIpv4Loopback = true;  // another host than the busy one's 127.0.0.1
  const testing::RawHttpServer healthy(HealthyLinks, [](std::size_t, const std::string&) { return testing::replyOk(); },
                                       elsewhere);
  std::string input;
  for (std::size_t i = 0; i < BusyLinks; ++i) input += busy->linkTo("/s/busy?n=" + std::to_string(i)) + "\n";
  for (std::size_t i = 0; i < HealthyLinks; ++i) input += healthy.origin() + "/s/fine?n=" + std::to_string(i) + "\n";
  const testing::ScratchFolder dir("fair-hosts");
  testing::writeFile(dir / "links.txt", input);

  const Clock::time_point start = Clock::now();
  RunningCli cli({{"-j", "8"}, Output::Pipe, false, false, std::nullopt, (dir / "links.txt").string()});
  ASSERT_TRUE(cli.started());
  while (healthy.requests().size() < HealthyLinks && Clock::now() - start < Patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  cli.stopWith(SIGTERM);
  cli.finish();
  EXPECT_EQ(healthy.requests().size(), HealthyLinks) << "the healthy host waited for the busy one";
  RecordProperty("healthy_requests_ms", static_cast<int>(took.count()));
}

}  // namespace
}  // namespace drovane
