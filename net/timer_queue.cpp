/*
 * Keeps timers in a binary heap ordered by dueLater, with added_ stamping each timer so that
 * timers at equal times leave in the order they were added.
 */
#include "net/timer_queue.h"

#include <algorithm>
#include <utility>

namespace drovane {

bool TimerQueue::dueLater(const Timer& a, const Timer& b) {
  // The reversed comparison turns the standard max-heap into a min-heap: the earlier time, then
  // the lower order, sits at the front.
  return a.when != b.when ? a.when > b.when : a.order > b.order;
}

void TimerQueue::add(Env::TimePoint when, FetchLoop::Task task) {
  heap_.push_back(Timer{when, added_++, std::move(task)});
  std::push_heap(heap_.begin(), heap_.end(), &dueLater);
}

std::vector<FetchLoop::Task> TimerQueue::takeDue(Env::TimePoint now) {
  std::vector<FetchLoop::Task> due;
  while (!heap_.empty() && heap_.front().when <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), &dueLater);
    due.push_back(std::move(heap_.back().task));
    heap_.pop_back();
  }
  return due;
}

std::optional<Env::TimePoint> TimerQueue::nextDue() const {
  if (heap_.empty()) return std::nullopt;
  return heap_.front().when;
}

}  // namespace drovane
