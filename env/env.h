// Time and threads as the program reaches them. The clock it reads, the
// sleeps it takes and the threads it starts all go through one Env: the
// programs run on the system's (real_env.h), while a test holds the clock in
// its hand, sees every sleep and decides when it ends.
#pragma once

#include <chrono>
#include <functional>

#include "env/worker.h"

namespace drovane {

class Env {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  virtual ~Env() = default;

  virtual TimePoint now() = 0;
  // Returns once now() has reached wakeUp; at once if it already has.
  virtual void sleepUntil(TimePoint wakeUp) = 0;
  void sleepFor(Clock::duration wait) { sleepUntil(now() + wait); }

  // Runs work on a thread of its own. The worker holds no thread, and the
  // work does not run, when no thread could be had.
  virtual Worker startWorker(std::function<void()> work) = 0;
};

}  // namespace drovane
