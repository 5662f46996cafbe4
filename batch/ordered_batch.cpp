#include "batch/ordered_batch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "batch/reorder_buffer.h"

namespace drovane {
namespace {

class OrderedBatch {
 public:
  OrderedBatch(const BatchSteps& steps, std::size_t reorderBytes) : steps_(steps), finished_(reorderBytes) {}

  // Takes links and converts them until the source runs dry or the batch
  // stops.
  void work() {
    while (waitForRoom()) {
      std::optional<Item> item = take();
      if (!item) return;
      LinkReport report = steps_.convert(item->item.line);
      store(item->sequence, std::move(report), std::move(item->item));
    }
  }

  // Hands the reports to emit in input order, until the last one or a stop.
  BatchEnd emitInOrder() {
    for (std::size_t sequence = 0;; ++sequence) {
      Awaited awaited = waitFor(sequence);
      if (!awaited.finished) return awaited.end;
      steps_.emit(awaited.finished->report, awaited.finished->payload,
                  {sequence + 1, read_.load(), awaited.total, awaited.nextReady});
    }
  }

  // Lets the workers go once they are done with the links they hold.
  void close() {
    {
      std::lock_guard lock(finishedMutex_);
      closed_ = true;
    }
    room_.notify_all();
  }

 private:
  struct Item {
    std::size_t sequence;
    BatchItem item;
  };

  struct Awaited {
    std::optional<FinishedLink> finished;  // nothing when the batch ended
    BatchEnd end = BatchEnd::Finished;
    std::optional<std::size_t> total;
    bool nextReady = false;
  };

  bool stopRequested() const { return steps_.stopRequested && steps_.stopRequested(); }

  // Waits while the reports that wait for an earlier one fill the buffer:
  // the link holding them back is in flight, and its report always gets in.
  // False once the batch is closed.
  bool waitForRoom() {
    std::unique_lock lock(finishedMutex_);
    room_.wait(lock, [&] { return !finished_.full() || closed_; });
    return !closed_;
  }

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
    std::lock_guard lock(finishedMutex_);
    total_ = read_.load();
    reportReady_.notify_all();
  }

  // Wakes the emitter only for the report it waits for: waking it for every
  // report, most of which it cannot emit yet, cost a thread switch per link.
  void store(std::size_t sequence, LinkReport report, BatchItem item) {
    bool awaited = false;
    {
      std::lock_guard lock(finishedMutex_);
      finished_.put(sequence, std::move(report), std::move(item.payload), item.payloadBytes);
      awaited = awaited_ == sequence;
    }
    if (awaited) reportReady_.notify_one();
  }

  // The report of link number `sequence`, or how the batch ended when there
  // is no such link or it stopped first. A complete report is handed out even
  // after a stop.
  Awaited waitFor(std::size_t sequence) {
    std::unique_lock lock(finishedMutex_);
    awaited_ = sequence;
    while (!finished_.holds(sequence)) {
      if (total_ && *total_ == sequence) return {std::nullopt, BatchEnd::Finished, total_};
      if (stopRequested()) return {std::nullopt, BatchEnd::Stopped, total_};
      if (steps_.stopRequested) {
        reportReady_.wait_for(lock, StopCheckInterval);
      } else {
        reportReady_.wait(lock);
      }
    }
    const bool wasFull = finished_.full();
    Awaited awaited{finished_.take(sequence), BatchEnd::Finished, total_, finished_.holds(sequence + 1)};
    if (wasFull && !finished_.full()) room_.notify_all();
    return awaited;
  }

  const BatchSteps& steps_;

  std::mutex inputMutex_;  // held while reading, which may block on a terminal
  bool inputDone_ = false;
  std::atomic<std::size_t> read_ = 0;

  std::mutex finishedMutex_;
  std::condition_variable reportReady_;  // for the emitter
  std::condition_variable room_;         // for the workers
  ReorderBuffer finished_;
  std::optional<std::size_t> total_;  // set once the source ran dry
  std::size_t awaited_ = 0;           // the report the emitter needs next
  bool closed_ = false;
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

BatchEnd runOrderedBatch(const BatchSteps& steps, int workers, Env& env, std::size_t reorderBytes) {
  OrderedBatch batch(steps, reorderBytes);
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
