// The timers of a fetch loop: tasks due at times on the loop's clock, taken
// in the order of their times and, at equal times, in the order they were
// set. Used by one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "net/fetch_loop.h"

namespace drovane {

class TimerQueue {
 public:
  void add(Env::TimePoint when, FetchLoop::Task task);

  // The tasks due at `now`, taken out in order. A task that one of them
  // sets, due or not, waits for the next call.
  std::vector<FetchLoop::Task> takeDue(Env::TimePoint now);

  // When the first task is due; nothing while none waits.
  std::optional<Env::TimePoint> nextDue() const;

 private:
  struct Timer {
    Env::TimePoint when;
    std::uint64_t order;
    FetchLoop::Task task;
  };
  // For the heap, whose front is the timer due first.
  static bool dueLater(const Timer& a, const Timer& b);

  std::vector<Timer> heap_;
  std::uint64_t added_ = 0;
};

}  // namespace drovane
