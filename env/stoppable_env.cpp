#include "env/stoppable_env.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <utility>

namespace drovane {

StoppableEnv::~StoppableEnv() { stop(); }

void StoppableEnv::sleepUntil(TimePoint wakeUp) {
  std::unique_lock lock(mutex_);
  stopped_.wait_until(lock, wakeUp, [this] { return stopping_; });
}

// The work marks its end as its last step, so that joining a thread marked
// ended waits for no more than its return.
Worker StoppableEnv::startWorker(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopping_) return Worker();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread thread([work = std::move(work), ended] {
      work();
      *ended = true;
    });
    return Worker(std::move(thread), [this, ended](std::thread letGo) { keep(std::move(letGo), ended); });
  } catch (const std::system_error&) {
    // The system has no thread to spare; the caller decides what then.
    return Worker();
  }
}

void StoppableEnv::keep(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended) {
  std::vector<Kept> done;
  {
    std::lock_guard lock(mutex_);
    const auto firstDone = std::partition(kept_.begin(), kept_.end(), [](const Kept& kept) { return !*kept.ended; });
    std::move(firstDone, kept_.end(), std::back_inserter(done));
    kept_.erase(firstDone, kept_.end());
    kept_.push_back({std::move(thread), std::move(ended)});
  }
  for (Kept& finished : done) finished.thread.join();
}

// A thread may let go of another while it is being joined here, so the
// joining goes on until none is left.
void StoppableEnv::stop() {
  for (;;) {
    std::vector<Kept> threads;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      threads.swap(kept_);
    }
    stopped_.notify_all();
    if (threads.empty()) return;
    for (Kept& kept : threads) kept.thread.join();
  }
}

}  // namespace drovane
