// How a run learns that the user asked it to stop (Ctrl-C), and how it ends
// early without waiting for the fetches still in flight, which may take as
// long as the fetch's time-outs.
#pragma once

namespace drovane {

class RunControl {
 public:
  virtual ~RunControl() = default;

  // True once the user asked the run to stop. Called from several threads.
  virtual bool stopRequested() const = 0;

  // Called when the run ends early, after it wrote all it had to write, with
  // the exit code to end with. The program ends the process there at once;
  // a version that returns (in tests) lets the run wait for the fetches in
  // flight and then return exitCode.
  virtual void endNow(int exitCode) = 0;
};

}  // namespace drovane
