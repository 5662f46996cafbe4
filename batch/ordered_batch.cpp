#include "batch/ordered_batch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace drovane {
namespace {

// Reports that may wait for an earlier, slower one, per worker: enough to keep
// every worker busy while one link takes long, few enough to bound memory.
constexpr std::size_t PendingPerWorker = 4;

// A counting semaphore on a mutex and a condition variable. The standard
// library's std::counting_semaphore of GCC 12 can miss a wake-up where the
// system has no futex (the Windows build), and the batch then hangs for good.
// Closing it lets every waiter go, with no slot.
class SlotCount {
 public:
  explicit SlotCount(std::size_t slots) : free_(slots) {}

  // False, without a slot, once closed.
  bool acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return free_ > 0 || closed_; });
    if (closed_) return false;
    --free_;
    return true;
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    freed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t free_;
  bool closed_ = false;
};

class OrderedBatch {
 public:
  OrderedBatch(const BatchSteps& steps, std::size_t workers)
      : steps_(steps), pending_(workers * PendingPerWorker), freeSlots_(pending_.size()) {}

  // Takes links and converts them until the source runs dry or the batch stops.
  void work() {
    while (freeSlots_.acquire()) {
      std::optional<Item> item = take();
      if (!item) {
        freeSlots_.release();
        return;
      }
      LinkReport report = steps_.convert(item->item.line);
      store(item->sequence, Done{std::move(report), std::move(item->item.payload)});
    }
  }

  // Hands the reports to emit in input order, until the last one or a stop.
  BatchEnd emitInOrder() {
    for (std::size_t sequence = 0;; ++sequence) {
      Awaited awaited = waitFor(sequence);
      if (!awaited.done) return awaited.end;
      freeSlots_.release();
      steps_.emit(awaited.done->report, awaited.done->payload,
                  {sequence + 1, read_.load(), awaited.total, awaited.nextReady});
    }
  }

  // Lets the workers go once they are done with the links they hold.
  void close() { freeSlots_.close(); }

 private:
  struct Item {
    std::size_t sequence;
    BatchItem item;
  };

  // A converted link's report, waiting to be emitted with its payload.
  struct Done {
    LinkReport report;
    std::any payload;
  };

  struct Awaited {
    std::optional<Done> done;  // nothing when the batch ended
    BatchEnd end = BatchEnd::Finished;
    std::optional<std::size_t> total;
    bool nextReady = false;
  };

  bool stopRequested() const { return steps_.stopRequested && steps_.stopRequested(); }

  std::optional<Item> take() {
    std::lock_guard lock(inputMutex_);
    if (inputDone_ || stopRequested()) return std::nullopt;
    std::optional<BatchItem> item = steps_.next();
    if (!item) {
      inputDone_ = true;
      markInputDone();
      return std::nullopt;
    }
    return Item{read_++, std::move(*item)};
  }

  void markInputDone() {
    std::lock_guard lock(pendingMutex_);
    total_ = read_.load();
    reportReady_.notify_all();
  }

  // Wakes the emitter only for the report it waits for: waking it for every
  // report, most of which it cannot emit yet, cost a thread switch per link.
  void store(std::size_t sequence, Done done) {
    bool awaited = false;
    {
      std::lock_guard lock(pendingMutex_);
      pending_[sequence % pending_.size()] = std::move(done);
      awaited = awaited_ == sequence;
    }
    if (awaited) reportReady_.notify_one();
  }

  // The report of link number `sequence`, or how the batch ended when there
  // is no such link or it stopped first. A complete report is handed out even
  // after a stop.
  Awaited waitFor(std::size_t sequence) {
    std::unique_lock lock(pendingMutex_);
    awaited_ = sequence;
    std::optional<Done>& slot = pending_[sequence % pending_.size()];
    while (!slot) {
      if (total_ && *total_ == sequence) return {std::nullopt, BatchEnd::Finished, total_};
      if (stopRequested()) return {std::nullopt, BatchEnd::Stopped, total_};
      if (steps_.stopRequested) {
        reportReady_.wait_for(lock, StopCheckInterval);
      } else {
        reportReady_.wait(lock);
      }
    }
    const bool nextReady = pending_[(sequence + 1) % pending_.size()].has_value();
    return {std::exchange(slot, std::nullopt), BatchEnd::Finished, total_, nextReady};
  }

  const BatchSteps& steps_;

  std::mutex inputMutex_;  // held while reading, which may block on a terminal
  bool inputDone_ = false;
  std::atomic<std::size_t> read_ = 0;

  std::mutex pendingMutex_;
  std::condition_variable reportReady_;
  std::vector<std::optional<Done>> pending_;  // ring indexed by sequence
  std::optional<std::size_t> total_;                // set once the source ran dry
  std::size_t awaited_ = 0;                         // the report the emitter needs next

  // A worker holds a slot from taking a link until its report is emitted, so
  // no report can overwrite one that is still waiting in the ring.
  SlotCount freeSlots_;
};

// Up to `count` workers: when env has fewer threads to give, the batch runs
// on those that started.
std::vector<Worker> startWorkers(OrderedBatch& batch, int count, Env& env) {
  std::vector<Worker> workers;
  for (int i = 0; i < count; ++i) {
    Worker worker = env.startWorker([&batch] { batch.work(); });
    if (!worker.started()) break;
    workers.push_back(std::move(worker));
  }
  return workers;
}

}  // namespace

BatchEnd runOrderedBatch(const BatchSteps& steps, int workers, Env& env) {
  OrderedBatch batch(steps, static_cast<std::size_t>(workers));
  // Joined when they go, once every report has been emitted or the batch
  // stopped.
  const std::vector<Worker> threads = startWorkers(batch, workers, env);
  if (threads.empty()) return BatchEnd::NoWorker;
  const BatchEnd end = batch.emitInOrder();
  if (end == BatchEnd::Stopped) {
    batch.close();
    if (steps.stopped) steps.stopped();
  }
  return end;
}

}  // namespace drovane
