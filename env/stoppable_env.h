// The env of a program whose threads must all have ended before it returns
// from main: the system's clock, sleeps that end at once once the program
// stops, and threads that are kept when let go of, to be joined by stop().
// The work on them still has to end by itself; stop() only wakes its sleeps
// and starts no more of it, so what the threads wait on beside sleeps (a
// fetch in flight, say) must be stopped before, by its owner.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "env/env.h"

namespace drovane {

class StoppableEnv final : public Env {
 public:
  StoppableEnv() = default;
  // Stops, as stop() does.
  ~StoppableEnv() override;
  StoppableEnv(const StoppableEnv&) = delete;
  StoppableEnv& operator=(const StoppableEnv&) = delete;

  TimePoint now() override { return Clock::now(); }
  // Returns at wakeUp, or at once when the env stops.
  void sleepUntil(TimePoint wakeUp) override;
  // No thread is to be had once the env stops.
  Worker startWorker(std::function<void()> work) override;

  // Wakes every sleep, refuses new threads and returns once every thread
  // the env started has ended. Called by the thread that made the env, not
  // by one of the env's own.
  void stop();

 private:
  // A thread let go of, and whether its work has ended, so that threads
  // that end during a long run are joined then rather than all kept.
  struct Kept {
    std::thread thread;
    std::shared_ptr<const std::atomic<bool>> ended;
  };

  void keep(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);

  std::mutex mutex_;  // guards what follows
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<Kept> kept_;
};

}  // namespace drovane
