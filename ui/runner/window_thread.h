// What a frontend gives the commands of a window (the main window's runner,
// the batch window's run) to reach the window's thread from their worker
// threads.
#pragma once

#include <chrono>
#include <functional>

namespace drovane {

struct WindowThread {
  using PostAfter = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

  // Queues task to run later on the window's thread, and returns without
  // running it. Called from a worker thread, only while the commands that
  // were given it exist; a task that is never run (the window went first) is
  // simply destroyed.
  std::function<void(std::function<void()> task)> post;
  // Told true when a conversion starts and false when its result has been
  // shown, on the window's thread; for a busy cursor. May be empty, and the
  // batch window leaves it so: it stays usable while it runs.
  std::function<void(bool busy)> busyChanged;
  // Queues task to run on the window's thread once delay has passed, by the
  // window's own timer. Called on the window's thread. May be empty where
  // nothing waits, and the main window leaves it so.
  PostAfter postAfter;
};

}  // namespace drovane
