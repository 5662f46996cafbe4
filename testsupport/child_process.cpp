/*
 * Starts a program with its three standard streams on pipes, and bounds every wait on it by a
 * deadline. runProcess feeds the input and drains both outputs in one poll loop, then reaps the
 * child, killing it with SIGKILL if it has not exited by the deadline. RunningSimulator::start
 * takes the first line of the child's standard output as its base URL, closes all three pipes and
 * keeps only the pid. stop, which the destructor and move assignment also call, signals that pid
 * and waits up to StopLimit; a moved-from or already stopped object holds pid -1, so its stop does
 * nothing and returns -1.
 */
#include "testsupport/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

extern char** environ;

namespace drovane::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds the wait for the simulator's first output line; StopLimit bounds the wait after a stop
// signal before SIGKILL.
constexpr std::chrono::seconds StartLimit{10};
constexpr std::chrono::seconds StopLimit{10};

struct Child {
  pid_t pid = -1;
  int in = -1;   // the child's standard input, for writing
  int out = -1;  // its standard output, for reading
  int err = -1;  // its standard error, for reading
};

void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::optional<Child> spawnWithPipes(const std::string& program, const std::vector<std::string>& args) {
  std::array<int, 2> in{}, out{}, err{};
  // Close-on-exec keeps the original pipe ends out of the child; only the copies made by the dup2
  // actions below survive exec, since dup2 clears that flag on its target.
  if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  const bool spawned = posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends so that reading out and err reaches end of file once the
  // child closes them.
  for (int fd : {in[0], out[1], err[1]}) close(fd);
  child.in = in[1];
  child.out = out[0];
  child.err = err[0];
  if (!spawned) {
    for (int* fd : {&child.in, &child.out, &child.err}) closeIfOpen(*fd);
    return std::nullopt;
  }
  // Non-blocking, so a write in exchange never outlasts the deadline; a partial write just leaves
  // the rest of the input for the next round.
  fcntl(child.in, F_SETFL, O_NONBLOCK);
  return child;
}

// Feeds input and drains both outputs until they close or the deadline passes.
bool exchange(Child& child, std::string_view input, ProcessResult& result, Clock::time_point deadline) {
  // With nothing to send, the child sees end of input at once, and poll ignores the -1 descriptor.
  if (input.empty()) closeIfOpen(child.in);
  while (child.out >= 0 || child.err >= 0) {
    std::array<pollfd, 3> fds{{{child.in, POLLOUT, 0}, {child.out, POLLIN, 0}, {child.err, POLLIN, 0}}};
    // A timeout returns 0 and an error returns -1; both count as running out of time.
    if (poll(fds.data(), fds.size(), millisecondsUntil(deadline)) <= 0) return false;
    if (fds[0].revents != 0) {
      const ssize_t written = write(child.in, input.data(), input.size());
      // A failed write, for example EPIPE from a child that stopped reading, drops the rest of the
      // input so it is no longer offered.
      input.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : input.size());
      if (input.empty()) closeIfOpen(child.in);
    }
    if (fds[1].revents != 0 && !readSome(child.out, result.out)) closeIfOpen(child.out);
    if (fds[2].revents != 0 && !readSome(child.err, result.err)) closeIfOpen(child.err);
  }
  return true;
}

// The child's exit code once it exits, or -1 after killing it at the deadline.
int waitForExit(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      // The blocking waitpid after SIGKILL reaps the child so it does not stay a zombie.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the first line the child writes, within the time limit.
std::optional<std::string> readFirstLine(int fd, Clock::time_point deadline) {
  std::string text;
  // Bytes read past the newline are discarded.
  while (text.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0 || !readSome(fd, text)) return std::nullopt;
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

// Truncates toward zero, so 1.9 ms left gives 1; a passed deadline gives 0, which makes poll
// return at once.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

bool readSome(int fd, std::string& text) {
  char buffer[65536];
  const ssize_t count = read(fd, buffer, sizeof buffer);
  if (count <= 0) return false;
  text.append(buffer, static_cast<std::size_t>(count));
  return true;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                         std::chrono::milliseconds timeLimit) {
  signal(SIGPIPE, SIG_IGN);  // a child that exits early must not kill us through its input pipe
  ProcessResult result;
  std::optional<Child> child = spawnWithPipes(program, args);
  // A failed spawn leaves exitCode -1, timedOut false and both outputs empty.
  if (!child) return result;
  const Clock::time_point deadline = Clock::now() + timeLimit;
  result.timedOut = !exchange(*child, input, result, deadline);
  for (int* fd : {&child->in, &child->out, &child->err}) closeIfOpen(*fd);
  // After a timeout the child gets no grace and is killed at the first check unless it has already
  // exited; otherwise it has what is left of the limit, e.g. 700 ms of a 1000 ms limit when its
  // outputs closed at 300 ms.
  result.exitCode = waitForExit(child->pid, result.timedOut ? Clock::now() : deadline);
  return result;
}

std::optional<RunningSimulator> RunningSimulator::start(const std::string& program, const std::vector<std::string>& options) {
  std::optional<Child> child = spawnWithPipes(program, options);
  if (!child) return std::nullopt;
  // Only the first line of standard output is read; none of the pipes is read after it.
  closeIfOpen(child->in);
  closeIfOpen(child->err);
  std::optional<std::string> baseUrl = readFirstLine(child->out, Clock::now() + StartLimit);
  closeIfOpen(child->out);
  // Built before the check so that, on failure, its destructor signals and reaps the child.
  RunningSimulator simulator(child->pid, baseUrl.value_or(""));
  if (!baseUrl) return std::nullopt;  // the destructor stops it
  return simulator;
}

RunningSimulator::RunningSimulator(RunningSimulator&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), baseUrl_(std::move(other.baseUrl_)) {}

RunningSimulator& RunningSimulator::operator=(RunningSimulator&& other) noexcept {
  if (this != &other) {
    // The child this object held is stopped before it takes the other's, so that child is not left
    // running.
    stop();
    pid_ = std::exchange(other.pid_, -1);
    baseUrl_ = std::move(other.baseUrl_);
  }
  return *this;
}

RunningSimulator::~RunningSimulator() { stop(); }

std::string RunningSimulator::shortLinkTo(const simulator::SampleShare& share) const {
  return linkTo("/s/" + std::string(share.code));
}

std::string RunningSimulator::longLinkTo(const simulator::SampleShare& share) const {
  return linkTo("/share/link?shareid=" + std::string(share.id) + "&uk=" + std::string(share.key));
}

int RunningSimulator::stop(int signal) {
  if (pid_ < 0) return -1;
  kill(pid_, signal);
  // Clearing pid_ before waiting keeps a later stop or the destructor from signalling a pid that
  // has already been reaped.
  return waitForExit(std::exchange(pid_, -1), Clock::now() + StopLimit);
}

}  // namespace drovane::testing
