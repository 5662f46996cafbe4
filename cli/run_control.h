// How a run learns that it was asked to stop (Ctrl-C, or a signal to end), and how it ends
// early without waiting for the fetches still in flight, which may take as
// long as the fetch's time-outs.
#pragma once

namespace drovane {

class RunControl {
 public:
  virtual ~RunControl() = default;

  // True once the user asked the run to stop. Called from several threads.
  virtual bool stopRequested() const = 0;

  // The exit code of a stopped run: the shell's 128 + the signal that asked
  // for the stop, 130 (SIGINT) unless said otherwise.
  virtual int stopExitCode() const { return 130; }

  // Called when the run ends early, after it wrote all it had to write, with
  // the exit code to end with. The program ends the process there at once;
  // a version that returns (in tests) lets the run wait for the fetches in
  // flight and then return exitCode.
  virtual void endNow(int exitCode) = 0;
};

}  // namespace drovane
