// Fetching many pages at once from one loop. A fetch is started, its body
// handed to its receiver as it arrives and its outcome to a callback, and
// timers ring, all as tasks of the loop's one thread, so that what a batch
// keeps between its fetches (their order, each host's turn, the waits before
// a retry) needs no lock, and a link waiting on a slow server holds no thread.
//
// On Linux the loop is libcurl's own (net/curl/curl_fetch_loop.h); a client
// that can only fetch one page per call, such as WinINet or a test's fake,
// runs its fetches on threads behind the same loop (threaded_fetch_loop.h).
// Politeness towards each host wraps any loop (polite_fetch_loop.h).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "env/env.h"
#include "net/body_receiver.h"
#include "net/fetch_outcome.h"
#include "net/page_fetcher.h"

namespace drovane {

class FetchLoop {
 public:
  using Task = std::function<void()>;
  using FetchDone = std::function<void(FetchOutcome)>;

  // A loop that goes ends its fetches as stop() does, and runs no task
  // after.
  virtual ~FetchLoop() = default;

  // The loop's clock, which runAt's times are read on.
  virtual Env::TimePoint now() = 0;

  // From any thread: runs task on the loop's thread, after every task posted
  // before it.
  virtual void post(Task task) = 0;

  // On the loop's thread: runs task there once the loop's clock reaches
  // `when`; as a later task when it already has, never inside this call.
  virtual void runAt(Env::TimePoint when, Task task) = 0;

  // On the loop's thread: starts one GET of url, made as
  // PageFetcher::fetchInto makes it. The body goes to receiver as it
  // arrives, from one thread at a time; then `done` runs on the loop's
  // thread, exactly once, with the outcome, and never inside this call, so
  // that a caller may start fetches from the `done` of another. The
  // receiver must live until `done` runs.
  virtual void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) = 0;

  // Ends the fetches in flight, and those waiting for their turn, as soon as
  // the client can, each with its `done` and the failure Stopped, and fails
  // every later one at once the same way. From any thread; for good.
  virtual void stop() = 0;

  // As PageFetcher::missingClient: nothing when fetches can go out.
  virtual std::optional<MissingClient> missingClient() { return std::nullopt; }
};

}  // namespace drovane
