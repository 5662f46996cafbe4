// An Env in front of another that counts the threads started through it, so
// that a test can tell how many threads the code under test asked for.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "env/env.h"

namespace drovane::testing {

class CountingEnv final : public Env {
 public:
  explicit CountingEnv(Env& inner) : inner_(inner) {}

  TimePoint now() override { return inner_.now(); }
  void sleepUntil(TimePoint wakeUp) override { inner_.sleepUntil(wakeUp); }
  Worker startWorker(std::function<void()> work) override {
    ++started_;
    return inner_.startWorker(std::move(work));
  }

  int threadsStarted() const { return started_.load(); }

 private:
  Env& inner_;
  std::atomic<int> started_ = 0;
};

}  // namespace drovane::testing
