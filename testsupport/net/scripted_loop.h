// A fetch loop that a test drives by hand, on its own thread, which plays
// the loop's: tasks and timers run only when the test runs what is due, on a
// clock the test moves, and each fetch waits until the test answers it. So a
// test sees, step by step, which fetches a loop in front of it lets out.
// Not thread-safe.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "net/fetch_loop.h"

namespace drovane::testing {

class ScriptedLoop final : public FetchLoop {
 public:
  Env::TimePoint now() override { return now_; }
  void post(Task task) override { due_.emplace(now_, std::move(task)); }
  void runAt(Env::TimePoint when, Task task) override { due_.emplace(when, std::move(task)); }
  void startFetch(std::string_view url, BodyReceiver&, FetchDone done) override {
    started_.emplace_back(url);
    unanswered_.emplace(started_.size() - 1, std::move(done));
  }
  void stop() override { stopped_ = true; }

  // Runs the tasks and timers whose time has come, in the order of their
  // times, those they add included.
  void runDue() {
    while (!due_.empty() && due_.begin()->first <= now_) {
      Task task = std::move(due_.begin()->second);
      due_.erase(due_.begin());
      task();
    }
  }
  void advance(Env::Clock::duration by) {
    now_ += by;
    runDue();
  }

  // Ends the fetch started `index`-th (from 0) with outcome, then runs what
  // is due.
  void answer(std::size_t index, FetchOutcome outcome) {
    const auto fetch = unanswered_.find(index);
    ASSERT_NE(fetch, unanswered_.end()) << "fetch " << index << " is not waiting for an answer";
    FetchDone done = std::move(fetch->second);
    unanswered_.erase(fetch);
    done(std::move(outcome));
    runDue();
  }

  // Every fetch started so far, in the order they started.
  const std::vector<std::string>& started() const { return started_; }
  std::size_t unanswered() const { return unanswered_.size(); }
  bool stopped() const { return stopped_; }

 private:
  Env::TimePoint now_ = Env::TimePoint() + std::chrono::hours(1);
  std::multimap<Env::TimePoint, Task> due_;  // equal times keep the order they came in
  std::vector<std::string> started_;
  std::map<std::size_t, FetchDone> unanswered_;  // by the order they started
  bool stopped_ = false;
};

}  // namespace drovane::testing
