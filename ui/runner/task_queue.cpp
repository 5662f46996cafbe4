#include "ui/runner/task_queue.h"

#include <utility>

namespace drovane {

void TaskQueue::push(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

// The tasks run outside the lock: one may show a modal box whose loop runs
// this queue again, or push to it.
std::size_t TaskQueue::runQueued() {
  std::deque<std::function<void()>> queued;
  {
    std::lock_guard lock(mutex_);
    queued.swap(tasks_);
  }
  for (const auto& task : queued) task();
  return queued.size();
}

}  // namespace drovane
