// A fetch loop over a client that fetches one page per call (WinINet, or a
// test's fake): the loop's tasks run on a thread of its own, each fetch on a
// thread that is kept for the next fetch once it is done, and each timer
// sleeps through the env on a thread of its own, so that a test on the
// manual clock sees every wait and decides when it ends. A batch on this
// loop holds a thread per link in flight, as the client demands; its own
// rules still run as the loop's tasks only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "env/env.h"
#include "net/client_fetcher.h"
#include "net/fetch_loop.h"

namespace drovane {

class ThreadedFetchLoop final : public FetchLoop {
 public:
  // Ends the client's fetches in flight, for stop().
  using StopClient = std::function<void()>;

  // fetcher and env must outlive the loop.
  ThreadedFetchLoop(PageFetcher& fetcher, Env& env, StopClient stopClient = {});
  // The loop owns its client.
  ThreadedFetchLoop(std::unique_ptr<PageFetcher> fetcher, Env& env, StopClient stopClient = {});
  // A loop that owns client and ends its fetches through ClientFetcher::stop.
  static std::unique_ptr<FetchLoop> over(std::unique_ptr<ClientFetcher> client, Env& env);
  // Waits for the fetches in flight to return; their `done` no longer runs.
  ~ThreadedFetchLoop() override;
  ThreadedFetchLoop(const ThreadedFetchLoop&) = delete;
  ThreadedFetchLoop& operator=(const ThreadedFetchLoop&) = delete;

  Env::TimePoint now() override { return env_.now(); }
  void post(Task task) override;
  void runAt(Env::TimePoint when, Task task) override;
  void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) override;
  void stop() override;
  std::optional<MissingClient> missingClient() override { return fetcher_.missingClient(); }

 private:
  // The loop's queue of tasks; shared with the timers' threads, which may
  // ring after the loop has gone and then find it closed.
  class TaskQueue {
   public:
    void push(Task task);
    // The next task; nothing once the queue is closed.
    Task waitNext();
    void close();

   private:
    std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<Task> tasks_;
    bool closed_ = false;
  };

  struct FetchJob {
    std::string url;
    BodyReceiver* receiver;
    FetchDone done;
  };

  void runTasks();
  void fetchJobs();
  // Under jobsMutex_: a thread for the job just queued, unless an idle one
  // will take it. False when none could be had.
  bool enoughFetchThreads();
  void failAtOnce(FetchDone done, FetchFailure failure);

  std::unique_ptr<PageFetcher> owned_;
  PageFetcher& fetcher_;
  Env& env_;
  const StopClient stopClient_;
  const std::shared_ptr<TaskQueue> tasks_ = std::make_shared<TaskQueue>();

  std::mutex jobsMutex_;  // guards what follows
  std::condition_variable jobQueued_;
  std::deque<FetchJob> jobs_;
  std::size_t idleFetchThreads_ = 0;
  bool stopped_ = false;
  bool closing_ = false;
  std::vector<Worker> fetchThreads_;

  std::jthread loopThread_;  // last: it starts once everything it uses is there
};

}  // namespace drovane
