#include "cli/ordered_batch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace drovane {
namespace {

// Reports that may wait for an earlier, slower one, per worker: enough to keep
// every worker busy while one link takes long, few enough to bound memory.
constexpr std::size_t kPendingPerWorker = 4;

// A counting semaphore on a mutex and a condition variable. The standard
// library's std::counting_semaphore of GCC 12 can miss a wake-up where the
// system has no futex (the Windows build), and the batch then hangs for good.
class SlotCount {
 public:
  explicit SlotCount(std::size_t slots) : free_(slots) {}

  void acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return free_ > 0; });
    --free_;
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t free_;
};

class OrderedBatch {
 public:
  OrderedBatch(const BatchSteps& steps, std::size_t workers)
      : steps_(steps), pending_(workers * kPendingPerWorker), freeSlots_(pending_.size()) {}

  // Takes links and converts them until the source runs dry.
  void work() {
    while (true) {
      freeSlots_.acquire();
      std::optional<Item> item = take();
      if (!item) {
        freeSlots_.release();
        return;
      }
      store(item->sequence, steps_.convert(item->line));
    }
  }

  // Hands the reports to emit in input order, until the last one.
  void emitInOrder() {
    for (std::size_t sequence = 0;; ++sequence) {
      std::optional<LinkReport> report = waitFor(sequence);
      if (!report) return;
      freeSlots_.release();
      steps_.emit(*report, {sequence + 1, read_.load()});
    }
  }

 private:
  struct Item {
    std::size_t sequence;
    InputLine line;
  };

  std::optional<Item> take() {
    std::lock_guard lock(inputMutex_);
    if (inputDone_) return std::nullopt;
    std::optional<InputLine> line = steps_.next();
    if (!line) {
      inputDone_ = true;
      markInputDone();
      return std::nullopt;
    }
    return Item{read_++, std::move(*line)};
  }

  void markInputDone() {
    std::lock_guard lock(pendingMutex_);
    total_ = read_.load();
    reportReady_.notify_all();
  }

  void store(std::size_t sequence, LinkReport report) {
    std::lock_guard lock(pendingMutex_);
    pending_[sequence % pending_.size()] = std::move(report);
    reportReady_.notify_all();
  }

  // The report of link number `sequence`, or nothing when there is no such link.
  std::optional<LinkReport> waitFor(std::size_t sequence) {
    std::unique_lock lock(pendingMutex_);
    std::optional<LinkReport>& slot = pending_[sequence % pending_.size()];
    reportReady_.wait(lock, [&] { return slot.has_value() || (total_ && *total_ == sequence); });
    return std::exchange(slot, std::nullopt);
  }

  const BatchSteps& steps_;

  std::mutex inputMutex_;  // held while reading, which may block on a terminal
  bool inputDone_ = false;
  std::atomic<std::size_t> read_ = 0;

  std::mutex pendingMutex_;
  std::condition_variable reportReady_;
  std::vector<std::optional<LinkReport>> pending_;  // ring indexed by sequence
  std::optional<std::size_t> total_;                // set once the source ran dry

  // A worker holds a slot from taking a link until its report is emitted, so
  // no report can overwrite one that is still waiting in the ring.
  SlotCount freeSlots_;
};

std::vector<std::jthread> startWorkers(OrderedBatch& batch, int count) {
  std::vector<std::jthread> workers;
  try {
    for (int i = 0; i < count; ++i) workers.emplace_back([&batch] { batch.work(); });
  } catch (const std::system_error&) {
    // Too few threads to be had: run with those that started.
  }
  return workers;
}

}  // namespace

bool runOrderedBatch(const BatchSteps& steps, int workers) {
  OrderedBatch batch(steps, static_cast<std::size_t>(workers));
  std::vector<std::jthread> threads = startWorkers(batch, workers);
  if (threads.empty()) return false;
  batch.emitInOrder();
  return true;
}

}  // namespace drovane
