// An Env whose clock stands still until the test moves it. A sleep blocks
// until the clock has been moved past its wake-up; the test can wait, on the
// event rather than for a while, until a number of threads sleep, and see
// every sleep that was asked for. Workers run on real threads; those the code
// lets go of are kept, for the test to join. Every wait is bounded: one that
// runs out fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "env/env.h"

namespace drovane::testing {

class ManualEnv final : public Env {
 public:
  // Far longer than any wait that ends as it should.
  static constexpr std::chrono::seconds Patience{30};

  explicit ManualEnv(TimePoint start = TimePoint() + std::chrono::hours(1)) : now_(start) {}
  ~ManualEnv() override { joinWorkers(); }
  ManualEnv(const ManualEnv&) = delete;
  ManualEnv& operator=(const ManualEnv&) = delete;

  TimePoint now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  void sleepUntil(TimePoint wakeUp) override {
    std::unique_lock lock(mutex_);
    sleeps_.push_back(wakeUp - now_);
    if (wakeUp <= now_) return;
    const auto sleeper = wakeUps_.insert(wakeUp);
    changed_.notify_all();
    if (!changed_.wait_for(lock, Patience, [&] { return now_ >= wakeUp; })) {
      ADD_FAILURE() << "a sleep was never woken: the test did not move the clock on";
    }
    wakeUps_.erase(sleeper);
  }

  Worker startWorker(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    if (workersLeft_ == 0) return Worker();
    if (workersLeft_) --*workersLeft_;
    return Worker(std::thread(std::move(work)), [this](std::thread thread) { keep(std::move(thread)); });
  }

  // The next `count` workers start; after them, no thread is to be had.
  void refuseWorkersAfter(std::size_t count) {
    std::lock_guard lock(mutex_);
    workersLeft_ = count;
  }

  // Moves the clock on, waking every sleep whose time has come.
  void advance(Clock::duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    changed_.notify_all();
  }

  // Waits until at least `count` threads sleep; false if they did not in time.
  bool waitForSleepers(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, Patience, [&] { return sleepersLocked() >= count; });
  }

  // Waits for a thread to sleep, then moves the clock to the earliest
  // wake-up. False, with the clock as it was, if no thread slept in time or
  // `stop` was asked for first.
  bool letNextSleepPass(std::stop_token stop = {}) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, stop, Patience, [&] { return sleepersLocked() > 0; })) return false;
    now_ = *wakeUps_.upper_bound(now_);
    changed_.notify_all();
    return true;
  }

  // Threads asleep now: a sleep the clock has passed no longer counts, even
  // before its thread has run on.
  std::size_t sleepers() const {
    std::lock_guard lock(mutex_);
    return sleepersLocked();
  }

  // How long each sleep asked for was, from the time it was asked for, in
  // the order they were asked for; those that did not wait included.
  std::vector<Clock::duration> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }

  // Waits for every worker that was let go of so far.
  void joinWorkers() {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(letGo_);
    }
    for (std::thread& worker : workers) worker.join();
  }

 private:
  std::size_t sleepersLocked() const {
    return static_cast<std::size_t>(std::distance(wakeUps_.upper_bound(now_), wakeUps_.end()));
  }

  void keep(std::thread thread) {
    std::lock_guard lock(mutex_);
    letGo_.push_back(std::move(thread));
  }

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  TimePoint now_;
  std::multiset<TimePoint> wakeUps_;  // of the sleeps in progress
  std::vector<Clock::duration> sleeps_;
  std::optional<std::size_t> workersLeft_;  // none: no limit
  std::vector<std::thread> letGo_;
};

}  // namespace drovane::testing
