#include "ui/batch/batch_run.h"

#include <any>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "batch/batch_pipeline.h"
#include "batch/ordered_batch.h"

namespace drovane {
namespace {

// A window converts links in whichever direction each one's form asks for,
// and fetches each repeated link once.
PipelineOptions pipelineOptionsOf(const BatchSettings& settings) {
  return {Mode::Auto, settings.retries, false};
}

}  // namespace

// Shared by the run's threads, the tasks it posts and the BatchRun. What the
// run reports waits in `pending` until the window's thread takes it; one
// task at a time is posted to take it, so updates that come while the window
// is busy go over together.
struct BatchRun::State {
  State(std::vector<RowWork> work, const BatchSettings& settings, std::shared_ptr<PoliteFetchLoop> polite,
        WindowThread thread, Deliver deliver)
      : work(std::move(work)),
        polite(std::move(polite)),
        pipeline(*this->polite, pipelineOptionsOf(settings)),
        thread(std::move(thread)),
        deliver(std::move(deliver)) {}

  const std::vector<RowWork> work;
  std::size_t taken = 0;  // by the ordered batch's reader
  const std::shared_ptr<PoliteFetchLoop> polite;
  BatchPipeline pipeline;
  std::atomic<bool> stopRequested{false};

  std::mutex mutex;  // guards what follows
  const WindowThread thread;
  const Deliver deliver;
  bool detached = false;  // the BatchRun went, or stopped hearing
  std::vector<RowUpdate> pending;
  bool ended = false;
  bool taskPosted = false;

  void report(RowUpdate update);
  void markEnded();
  void deliverPending(const std::shared_ptr<State>& self);
  std::optional<BatchItem> next();
  void run(const std::shared_ptr<State>& self, int inFlight, Env& env);
};

void BatchRun::State::report(RowUpdate update) {
  std::lock_guard lock(mutex);
  if (!detached) pending.push_back(std::move(update));
}

void BatchRun::State::markEnded() {
  std::lock_guard lock(mutex);
  ended = true;
}

std::optional<BatchItem> BatchRun::State::next() {
  if (taken == work.size()) return std::nullopt;
  const RowWork& row = work[taken++];
  return BatchItem{row.line, row.row};
}

void BatchRun::State::run(const std::shared_ptr<State>& self, int inFlight, Env& env) {
  const BatchSteps steps{
      [&] {
        std::optional<BatchItem> item = next();
        if (item) report({std::any_cast<std::size_t>(item->payload), RowState::Fetching, {}});
        deliverPending(self);
        return item;
      },
      [&](InputLine line, ReportDone done) { pipeline.start(std::move(line), std::move(done)); },
      [&](const LinkReport& report, const std::any& payload, BatchProgress) {
        this->report({std::any_cast<std::size_t>(payload), stateOfReport(report), report});
        deliverPending(self);
      },
      [&] { return stopRequested.load(); },
  };
  runOrderedBatch(steps, *polite, inFlight, env);
  markEnded();
  deliverPending(self);
}

// Posts the task that hands the pending updates over, unless one is on its
// way already. Posting under the lock keeps the BatchRun, and with it the
// window the post reaches, from going in between.
void BatchRun::State::deliverPending(const std::shared_ptr<State>& self) {
  std::lock_guard lock(mutex);
  if (detached || taskPosted || (pending.empty() && !ended)) return;
  taskPosted = true;
  thread.post([self] {
    std::vector<RowUpdate> updates;
    bool last = false;
    {
      std::lock_guard lock(self->mutex);
      self->taskPosted = false;
      if (self->detached) return;
      updates.swap(self->pending);
      last = self->ended;
    }
    self->deliver(std::move(updates), last);
  });
}

// The new politeness reaches the polite loop, on its thread, before the
// run's first link does.
BatchRun::BatchRun(std::vector<RowWork> work, const BatchSettings& settings, std::shared_ptr<PoliteFetchLoop> polite,
                   WindowThread thread, Env& env, Deliver deliver) {
  const int inFlight = static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(work.size(), 1),
                                                               static_cast<std::size_t>(settings.jobs)));
  polite->post([polite, politeness = politenessOf(settings)] { polite->changePoliteness(politeness); });
  state_ = std::make_shared<State>(std::move(work), settings, std::move(polite), std::move(thread),
                                   std::move(deliver));
  Worker worker = env.startWorker([state = state_, inFlight, &env] {
    state->run(state, inFlight, env);
  });
  started_ = worker.started();
  if (started_) worker.letGo();
}

BatchRun::~BatchRun() { stop(); }

std::vector<RowUpdate> BatchRun::stop() {
  state_->stopRequested = true;
  std::lock_guard lock(state_->mutex);
  state_->detached = true;
  return std::move(state_->pending);
}

}  // namespace drovane
