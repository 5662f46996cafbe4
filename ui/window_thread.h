// What a frontend gives the commands of a window (the main window's runner,
// the batch window's run) to reach the window's thread from their worker
// threads.
#pragma once

#include <functional>

namespace drovane {

struct WindowThread {
  // Queues task to run later on the window's thread, and returns without
  // running it. Called from a worker thread, only while the commands that
  // were given it exist; a task that is never run (the window went first) is
  // simply destroyed.
  std::function<void(std::function<void()> task)> post;
  // Told true when a conversion starts and false when its result has been
  // shown, on the window's thread; for a busy cursor. May be empty, and the
  // batch window leaves it so: it stays usable while it runs.
  std::function<void(bool busy)> busyChanged;
};

}  // namespace drovane
