// Drives a fetch loop from a test's thread: starts fetches as tasks of the
// loop, each into a receiver of its own, and waits, bounded, for their
// outcomes.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/await_on_loop.h"
#include "testsupport/net/keeping_receiver.h"

namespace drovane::testing {

class LoopFetches {
 public:
  explicit LoopFetches(FetchLoop& loop) : loop_(loop) {}
  // The receivers are read by the fetches until their `done`.
  ~LoopFetches() { waitForAll(); }
  LoopFetches(const LoopFetches&) = delete;
  LoopFetches& operator=(const LoopFetches&) = delete;

  // Starts one fetch of each url, in one task of the loop.
  void start(const std::vector<std::string>& urls) {
    std::vector<std::size_t> slots;
    {
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < urls.size(); ++i) {
        slots.push_back(receivers_.size());
        receivers_.emplace_back(std::numeric_limits<std::size_t>::max());
        outcomes_.emplace_back();
      }
    }
    loop_.post([this, urls, slots] {
      for (std::size_t i = 0; i < urls.size(); ++i) startOne(urls[i], slots[i]);
    });
  }

  // Waits until every fetch started has had its done; false if they did not
  // in time.
  bool waitForAll() {
    std::unique_lock lock(mutex_);
    return allDone_.wait_for(lock, ManualEnv::Patience, [&] { return done_ == outcomes_.size(); });
  }

  std::size_t done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  // In the order the fetches were started; each after its done.
  FetchOutcome outcome(std::size_t index) {
    std::lock_guard lock(mutex_);
    return outcomes_.at(index);
  }
  std::string body(std::size_t index) {
    std::lock_guard lock(mutex_);
    return receivers_.at(index).body;
  }

 private:
  void startOne(const std::string& url, std::size_t slot) {
    KeepingReceiver* receiver = nullptr;
    {
      std::lock_guard lock(mutex_);
      receiver = &receivers_[slot];
    }
    loop_.startFetch(url, *receiver, [this, slot](FetchOutcome outcome) {
      {
        std::lock_guard lock(mutex_);
        outcomes_[slot] = std::move(outcome);
        ++done_;
      }
      allDone_.notify_all();
    });
  }

  FetchLoop& loop_;
  std::mutex mutex_;
  std::condition_variable allDone_;
  std::deque<KeepingReceiver> receivers_;  // deque: started fetches keep their place
  std::deque<FetchOutcome> outcomes_;
  std::size_t done_ = 0;
};

}  // namespace drovane::testing
