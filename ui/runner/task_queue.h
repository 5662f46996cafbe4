// Tasks handed from other threads to the window's thread, for a frontend
// whose toolkit can wake its thread but not carry a function there (Win32: a
// posted message whose parameters own nothing). The frontend pushes a task,
// wakes its thread, and runs the queue when the wake-up arrives; a task
// still queued when the queue goes is destroyed unrun.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace drovane {

class TaskQueue {
 public:
  // From any thread.
  void push(std::function<void()> task);

  // Runs, in the order pushed, the tasks queued when it was called; those
  // pushed meanwhile, or by the tasks themselves, wait for the next call.
  // Gives how many ran.
  std::size_t runQueued();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace drovane
