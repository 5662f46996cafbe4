// drovane-cli: converts share links on the command line; see command_line.h.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "cli/checked_output.h"
#include "cli/closed_standard_streams.h"
#include "cli/run_cli.h"
#include "cli/terminal.h"
#include "net/fetch_page.h"

namespace {

// Set by the SIGINT handler, so it must be lock-free.
std::atomic<bool> interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) {
  interrupted = true;
  std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
}

// Ctrl-C stops the run; its early end leaves the fetches in flight behind.
class InterruptControl : public drovane::RunControl {
 public:
  InterruptControl() {
    // A SIGINT that the caller ignores (a background job, nohup) stays ignored.
    if (std::signal(SIGINT, onInterrupt) == SIG_IGN) std::signal(SIGINT, SIG_IGN);
  }

  bool stopRequested() const override { return interrupted.load(); }
  [[noreturn]] void endNow(int exitCode) override { std::_Exit(exitCode); }
};

}  // namespace

int main(int argc, char** argv) {
  drovane::holdClosedStandardStreams();
  std::ios::sync_with_stdio(false);
  drovane::DescriptorOutputBuffer outBuffer(STDOUT_FILENO);
  drovane::DescriptorOutputBuffer errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  const bool errTakesProgress = drovane::takesProgressLine(isatty(STDERR_FILENO) == 1, std::getenv("TERM"));
  InterruptControl control;
  return drovane::runCli(argc, argv, {std::cin, out, err, errTakesProgress}, drovane::processFetcher(), control);
}
