// A work that Env::startWorker started on a thread of its own. Like
// std::jthread, a worker joins its thread when it goes, unless it let go of
// it first; the env that started it decides what then becomes of the thread,
// so that a test can still wait for work that the code under test does not.
#pragma once

#include <functional>
#include <thread>

namespace drovane {

class Worker {
 public:
  // Takes over the thread of a worker that let go of it.
  using Release = std::function<void(std::thread)>;

  // A worker with no thread: none could be had.
  Worker() = default;
  Worker(std::thread thread, Release release);
  Worker(Worker&&) noexcept = default;
  // Assigning would have to join or drop the thread held before.
  Worker& operator=(Worker&&) = delete;
  ~Worker() { join(); }

  bool started() const { return thread_.joinable(); }
  // Waits for the work to end.
  void join();
  // The work runs on with no one here waiting for it.
  void letGo();

 private:
  std::thread thread_;
  Release release_;
};

}  // namespace drovane
