#include "env/real_env.h"

#include <system_error>
#include <thread>
#include <utility>

namespace drovane {
namespace {

class RealEnv final : public Env {
 public:
  TimePoint now() override { return Clock::now(); }

  void sleepUntil(TimePoint wakeUp) override { std::this_thread::sleep_until(wakeUp); }

  Worker startWorker(std::function<void()> work) override {
    try {
      return Worker(std::thread(std::move(work)), [](std::thread thread) { thread.detach(); });
    } catch (const std::system_error&) {
      // The system has no thread to spare; the caller decides what then.
      return Worker();
    }
  }
};

}  // namespace

Env& realEnv() {
  static RealEnv env;
  return env;
}

}  // namespace drovane
