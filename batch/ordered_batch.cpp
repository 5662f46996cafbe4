#include "batch/ordered_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "batch/reorder_buffer.h"

namespace drovane {
namespace {

class OrderedBatch {
 public:
  OrderedBatch(const BatchSteps& steps, FetchLoop& loop, int inFlight, std::size_t reorderBytes)
      : steps_(steps), loop_(loop), maxInFlight_(std::max(inFlight, 1)), finished_(reorderBytes) {}

  // On the reader's thread: takes links and passes them to the loop until
  // the source runs dry or the batch stops.
  void read() {
    while (waitForRoom()) {
      std::optional<BatchItem> item = steps_.next();
      if (!item) return markInputDone();
      const std::size_t sequence = read_++;
      loop_.post([this, sequence, link = std::make_shared<BatchItem>(std::move(*item))] { start(sequence, link); });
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

  // Takes no link after this; those passed to the loop but not started yet
  // are dropped.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
  }

  // Waits for every link in flight to be done, and for the loop to be past
  // the task that reported the last one, which may still be in the code that
  // called done, and past the wake that the report posted.
  void waitForLinksInFlight() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [&] { return inFlight_ == 0; });
    bool passed = false;
    loop_.post([&] {
      std::lock_guard lock(mutex_);
      passed = true;
      drained_.notify_all();
    });
    drained_.wait(lock, [&] { return passed; });
  }

 private:
  struct Awaited {
    std::optional<FinishedLink> finished;  // nothing when the batch ended
    BatchEnd end = BatchEnd::Finished;
    std::optional<std::size_t> total;
    bool nextReady = false;
  };

  bool stopRequested() const { return steps_.stopRequested && steps_.stopRequested(); }

  // Waits for a place among the links in flight and for room among the
  // reports that wait for an earlier one (the link holding them back is in
  // flight, and its report always gets in), then takes the place. False once
  // the batch is closed or asked to stop.
  bool waitForRoom() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || (inFlight_ < maxInFlight_ && !finished_.full()); });
    if (closed_ || stopRequested()) return false;
    ++inFlight_;
    return true;
  }

  void markInputDone() {
    std::lock_guard lock(mutex_);
    --inFlight_;  // the place taken for a link that was not there
    total_ = read_.load();
    reportReady_.notify_one();
  }

  // On the loop's thread.
  void start(std::size_t sequence, const std::shared_ptr<BatchItem>& link) {
    if (isClosed()) return leave();
    steps_.start(std::move(link->line), [this, sequence, link](LinkReport report) {
      store(sequence, std::move(report), std::move(*link));
    });
  }

  bool isClosed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

  void leave() {
    std::lock_guard lock(mutex_);
    placeFreed();
  }

  void store(std::size_t sequence, LinkReport report, BatchItem item) {
    std::lock_guard lock(mutex_);
    finished_.put(sequence, std::move(report), std::move(item.payload), item.payloadBytes);
    placeFreed();
    wakeAfterThisTurn();
  }

  // With the lock held.
  void placeFreed() {
    --inFlight_;
    if (inFlight_ == 0) drained_.notify_all();
  }

  // On the loop's thread, with the lock held. The reader and the emitter are
  // woken once for all the links that a turn of the loop ends, by a task
  // that runs behind them: a turn ends some thirty links at a time, and
  // waking the two for each link cost a thread switch and a system call a
  // link, a good part of the batch's CPU time.
  void wakeAfterThisTurn() {
    if (wakePosted_) return;
    wakePosted_ = true;
    loop_.post([this] {
      std::lock_guard lock(mutex_);
      wakePosted_ = false;
      room_.notify_one();
      if (finished_.holds(awaited_)) reportReady_.notify_one();
    });
  }

  // The report of link number `sequence`, or how the batch ended when there
  // is no such link or it stopped first. A complete report is handed out even
  // after a stop.
  Awaited waitFor(std::size_t sequence) {
    std::unique_lock lock(mutex_);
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
    if (wasFull && !finished_.full()) room_.notify_one();
    return awaited;
  }

  const BatchSteps& steps_;
  FetchLoop& loop_;
  const int maxInFlight_;
  std::atomic<std::size_t> read_ = 0;

  std::mutex mutex_;  // guards what follows
  std::condition_variable reportReady_;  // for the emitter
  std::condition_variable room_;         // for the reader
  std::condition_variable drained_;      // for the end, once no link is in flight
  int inFlight_ = 0;  // links taken and not yet reported
  std::size_t awaited_ = 0;  // the report the emitter needs next
  bool wakePosted_ = false;  // a task to wake the reader and the emitter is on its way
  ReorderBuffer finished_;
  std::optional<std::size_t> total_;  // set once the source ran dry
  bool closed_ = false;
};

}  // namespace

int linksInFlightFor(int fetches) {
  return fetches > std::numeric_limits<int>::max() / LinksPerFetch ? std::numeric_limits<int>::max()
                                                                   : std::max(fetches, 1) * LinksPerFetch;
}

BatchEnd runOrderedBatch(const BatchSteps& steps, FetchLoop& loop, int inFlight, Env& env, std::size_t reorderBytes) {
  OrderedBatch batch(steps, loop, inFlight, reorderBytes);
  // Joined when it goes, once the batch is done or closed.
  Worker reader = env.startWorker([&batch] { batch.read(); });
  if (!reader.started()) return BatchEnd::NoReader;
  const BatchEnd end = batch.emitInOrder();
  if (end == BatchEnd::Stopped) {
    batch.close();
    if (steps.stopped) steps.stopped();
  }
  reader.join();
  batch.waitForLinksInFlight();
  return end;
}

}  // namespace drovane
