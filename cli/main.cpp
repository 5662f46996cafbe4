// drovane-cli: converts share links on the command line; see command_line.h.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli/closed_standard_streams.h"
#include "cli/command_line.h"
#include "cli/heap_padding.h"
#include "cli/run_cli.h"
#include "cli/terminal.h"
#include "formats/checked_output.h"
#include "formats/output_file.h"
#include "net/process_fetcher.h"
#ifdef _WIN32
#include "cli/console_output.h"
#endif

namespace {

#ifdef _WIN32
using StandardOutputBuffer = drovane::ConsoleAwareOutputBuffer;
#else
using StandardOutputBuffer = drovane::DescriptorOutputBuffer;
#endif

// The exit code of the first signal that asked the run to stop, 0 while none
// did. Set by a signal handler, so it must be lock-free.
std::atomic<int> stopCode = 0;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int signal) {
  int none = 0;
  stopCode.compare_exchange_strong(none, 128 + signal);
  std::signal(signal, SIG_DFL);  // the same signal again ends the program at once
}

// Ctrl-C, and the signals that ask a program to end (a closed terminal, a
// service manager, kill), stop the run alike: the results complete by then
// are written whole and its early end leaves the fetches in flight behind.
class SignalControl : public drovane::RunControl {
 public:
  SignalControl() {
    static_assert(128 + SIGINT == drovane::ExitInterrupted && 128 + SIGTERM == drovane::ExitTerminated);
    listen(SIGINT);
    listen(SIGTERM);
#ifdef SIGHUP
    static_assert(128 + SIGHUP == drovane::ExitHangUp);
    listen(SIGHUP);
#endif
  }

  bool stopRequested() const override { return stopCode.load() != 0; }
  int stopExitCode() const override { return stopCode.load(); }
  [[noreturn]] void endNow(int exitCode) override { std::_Exit(exitCode); }

 private:
  // A signal that the caller ignores (a background job, nohup) stays ignored.
  static void listen(int signal) {
    if (std::signal(signal, onStopSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool inClosed = drovane::holdClosedStandardStreams();
  drovane::padHeaps();
  std::ios::sync_with_stdio(false);
  StandardOutputBuffer outBuffer(STDOUT_FILENO);
  StandardOutputBuffer errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  const bool errTakesProgress = drovane::takesProgressLine(isatty(STDERR_FILENO) == 1, std::getenv("TERM"));
  SignalControl control;
  const drovane::CliStreams streams{std::cin, out, err, errTakesProgress, drovane::regularFileIdentity(STDIN_FILENO),
                                    inClosed};
  std::unique_ptr<drovane::FetchLoop> loop;
  const auto fetcherFor = [&loop](const drovane::FetchTimeouts& timeouts) -> drovane::FetchLoop& {
    loop = drovane::makeProcessFetchLoop(timeouts);
    return *loop;
  };
  return drovane::runCli(argc, argv, streams, fetcherFor, control);
}
