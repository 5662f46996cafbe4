// An Env for work that must not slow a window down: the time and the sleeps
// of another env, with its workers running below the normal scheduling
// priority. On a busy machine (a batch's dozens of fetch threads on two
// cores) the window's thread, which mostly waits, then gets the processor
// first whenever it has something to draw; the workers still get all that
// is left.
#pragma once

#include "env/env.h"

namespace drovane {

class BackgroundEnv final : public Env {
 public:
  // inner must outlive this env and every worker it starts.
  explicit BackgroundEnv(Env& inner) : inner_(inner) {}

  TimePoint now() override { return inner_.now(); }
  void sleepUntil(TimePoint wakeUp) override { inner_.sleepUntil(wakeUp); }
  Worker startWorker(std::function<void()> work) override;

 private:
  Env& inner_;
};

// Lowers the calling thread's scheduling priority a step below normal,
// where the system allows it; a thread left as it was still runs its work.
void lowerThisThreadsPriority();

}  // namespace drovane
