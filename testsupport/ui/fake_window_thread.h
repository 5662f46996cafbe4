// The window's thread as a test plays it, for a CommandRunner or the batch
// window's commands: the test's own thread is the window's, and posted tasks
// wait in a queue until the test runs them. The fetch threads are the env's (manual_env.h keeps them for the
// test to join). Every wait is bounded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "ui/runner/command_runner.h"

namespace drovane::testing {

class FakeWindowThread {
 public:
  FakeWindowThread() = default;
  FakeWindowThread(const FakeWindowThread&) = delete;
  FakeWindowThread& operator=(const FakeWindowThread&) = delete;

  // For the runner: posts into this queue and notes every busy change.
  WindowThread windowThread() {
    return {[this](std::function<void()> task) { post(std::move(task)); },
            [this](bool busy) { busyChanges_.push_back(busy); },
            [this](std::chrono::milliseconds delay, std::function<void()> task) {
              delayed_.emplace_back(delay, std::move(task));
            }};
  }

  // Waits until a task has been posted; false if none was in time.
  bool waitForPostedTask(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, limit, [this] { return !tasks_.empty(); });
  }

  // Runs, here, every task posted so far; gives how many ran.
  std::size_t runPostedTasks() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (const auto& task : tasks) task();
    return tasks.size();
  }

  // The delays asked of postAfter whose tasks have not run yet, in order.
  std::vector<std::chrono::milliseconds> delays() const {
    std::vector<std::chrono::milliseconds> delays;
    for (const auto& [delay, task] : delayed_) delays.push_back(delay);
    return delays;
  }

  // Runs, here, every task given to postAfter so far, as though its time had
  // come; gives how many ran.
  std::size_t runDelayedTasks() {
    std::deque<std::pair<std::chrono::milliseconds, std::function<void()>>> tasks;
    tasks.swap(delayed_);
    for (const auto& [delay, task] : tasks) task();
    return tasks.size();
  }

  // The busy changes the runner reported, in order.
  const std::vector<bool>& busyChanges() const { return busyChanges_; }

 private:
  void post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  std::vector<bool> busyChanges_;
  std::deque<std::pair<std::chrono::milliseconds, std::function<void()>>> delayed_;  // the window's thread's only
};

}  // namespace drovane::testing
