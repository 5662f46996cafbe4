/*
 * Runs a FetchLoop on threads. A single loop thread drains a shared task queue. Fetch jobs go to a
 * pool of worker threads, which grows only when no idle worker can take a new job. Each timer
 * sleeps on a worker of its own and then pushes its task. Every fetch's done and every immediate
 * failure reaches the caller as a posted task, so callbacks run only on the loop thread.
 * jobsMutex_ orders stop(), the workers and the destructor.
 */
#include "net/threaded_fetch_loop.h"

#include <utility>

namespace drovane {

void ThreadedFetchLoop::TaskQueue::push(Task task) {
  {
    std::lock_guard lock(mutex_);
    // Once the queue is closed, pushes are dropped, so a timer or fetch thread that finishes after
    // the loop has gone leaves no task behind.
    if (closed_) return;
    tasks_.push_back(std::move(task));
  }
  pushed_.notify_one();
}

FetchLoop::Task ThreadedFetchLoop::TaskQueue::waitNext() {
  std::unique_lock lock(mutex_);
  pushed_.wait(lock, [&] { return closed_ || !tasks_.empty(); });
  // An empty task ends runTasks; tasks still queued were cleared by close and never run.
  if (closed_) return {};
  Task task = std::move(tasks_.front());
  tasks_.pop_front();
  return task;
}

void ThreadedFetchLoop::TaskQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    tasks_.clear();
  }
  pushed_.notify_all();
}

ThreadedFetchLoop::ThreadedFetchLoop(PageFetcher& fetcher, Env& env, StopClient stopClient)
    : fetcher_(fetcher), env_(env), stopClient_(std::move(stopClient)), loopThread_([this] { runTasks(); }) {}

// owned_ is declared before fetcher_, so *owned_ already holds the client when fetcher_ binds to
// it.
ThreadedFetchLoop::ThreadedFetchLoop(std::unique_ptr<PageFetcher> fetcher, Env& env, StopClient stopClient)
    : owned_(std::move(fetcher)),
      fetcher_(*owned_),
      env_(env),
      stopClient_(std::move(stopClient)),
      loopThread_([this] { runTasks(); }) {}

std::unique_ptr<FetchLoop> ThreadedFetchLoop::over(std::unique_ptr<ClientFetcher> client, Env& env) {
  ClientFetcher& stoppable = *client;
  // The reference stays good because the loop keeps the client in owned_ for its whole lifetime.
  return std::make_unique<ThreadedFetchLoop>(std::move(client), env, [&stoppable] { stoppable.stop(); });
}

// The loop's thread ends first, so that no task starts a fetch while the
// fetch threads are being joined.
ThreadedFetchLoop::~ThreadedFetchLoop() {
  stop();
  // Closing drops the queued tasks, done callbacks included, and wakes the loop thread so that the
  // join can return.
  tasks_->close();
  loopThread_.join();
  {
    std::lock_guard lock(jobsMutex_);
    closing_ = true;
  }
  // closing_ ends each fetch thread once its current fetch returns; what it posts then lands on
  // the closed queue.
  jobQueued_.notify_all();
  fetchThreads_.clear();
}

void ThreadedFetchLoop::runTasks() {
  while (Task task = tasks_->waitNext()) task();
}

void ThreadedFetchLoop::post(Task task) { tasks_->push(std::move(task)); }

// A timer whose thread cannot be had rings at once: a wait cut short is
// better than a task that never runs.
void ThreadedFetchLoop::runAt(Env::TimePoint when, Task task) {
  if (when <= env_.now()) return post(std::move(task));
  // The lambda keeps a copy of task, leaving the original for the fallback post below.
  auto ring = [tasks = tasks_, &env = env_, when, task]() mutable {
    env.sleepUntil(when);
    tasks->push(std::move(task));
  };
  Worker timer = env_.startWorker(ring);
  if (!timer.started()) return post(std::move(task));
  timer.letGo();
}

void ThreadedFetchLoop::startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) {
  std::unique_lock lock(jobsMutex_);
  if (stopped_) {
    lock.unlock();
    return failAtOnce(std::move(done), FetchFailure::Stopped);
  }
  jobs_.push_back({std::string(url), &receiver, std::move(done)});
  // The job is queued before the check so that the size counts it; on failure it is taken back out
  // before any thread is woken.
  if (!enoughFetchThreads()) {
    FetchJob job = std::move(jobs_.back());
    jobs_.pop_back();
    lock.unlock();
    return failAtOnce(std::move(job.done), FetchFailure::ClientUnavailable);
  }
  lock.unlock();
  jobQueued_.notify_one();
}

bool ThreadedFetchLoop::enoughFetchThreads() {
  // With two idle threads and three queued jobs, a third thread starts; with three idle threads,
  // they take all three jobs.
  if (jobs_.size() <= idleFetchThreads_) return true;
  Worker thread = env_.startWorker([this] { fetchJobs(); });
  if (!thread.started()) return false;
  fetchThreads_.push_back(std::move(thread));
  return true;
}

void ThreadedFetchLoop::fetchJobs() {
  std::unique_lock lock(jobsMutex_);
  for (;;) {
    // A thread counts as idle only while it waits, so enoughFetchThreads sees how many threads can
    // take a new job.
    ++idleFetchThreads_;
    jobQueued_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
    --idleFetchThreads_;
    if (closing_) return;
    FetchJob job = std::move(jobs_.front());
    jobs_.pop_front();
    // A job queued before stop() but picked up after it fails without reaching the client.
    if (stopped_) {
      failAtOnce(std::move(job.done), FetchFailure::Stopped);
      continue;
    }
    lock.unlock();
    FetchOutcome outcome = fetcher_.fetchInto(job.url, *job.receiver);
    lock.lock();
    // Only failures are relabeled: a fetch that completed despite the stop keeps its status and
    // body.
    if (stopped_ && outcome.failure != FetchFailure::None) outcome.failure = FetchFailure::Stopped;
    post([done = std::move(job.done), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); });
  }
}

void ThreadedFetchLoop::stop() {
  {
    std::lock_guard lock(jobsMutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  // Called outside the lock and, thanks to the stopped_ check, at most once per loop.
  if (stopClient_) stopClient_();
}

void ThreadedFetchLoop::failAtOnce(FetchDone done, FetchFailure failure) {
  // Even an immediate failure arrives as a posted task, never inside the caller's startFetch.
  post([done = std::move(done), failure] { done(FetchOutcome{{}, failure, 0}); });
}

}  // namespace drovane
