// The fetch loop on libcurl's multi interface: one thread, owned by the
// loop, runs every transfer, task and timer, waiting in curl_multi_poll for
// whichever comes first (a socket, libcurl's own timer, the loop's next
// timer, or a task posted from another thread, which wakes the wait). A
// link waiting on a slow server costs an easy handle and its sockets, no
// thread: a thousand transfers in flight need no thread more.
//
// Every transfer is made as CurlSession makes it (see curl_transfer.h),
// and all of them share one store of trusted certificates, read once, and
// one share handle (cookies, TLS sessions, DNS answers), which only the
// loop's thread touches and so takes no locks. Easy handles are kept from
// one transfer to the next.
//
// libcurl resolves a host name on a thread of its own for as long as the
// lookup takes (an IP address, and "localhost", need none), so a batch whose
// links name many hosts not yet looked up has that many short-lived threads
// while their lookups run.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "net/curl/client_share.h"
#include "net/curl/curl_global_start.h"
#include "net/curl/multi_transfers.h"
#include "net/curl/trust_store.h"
#include "net/fetch_loop.h"
#include "net/fetch_settings.h"
#include "net/timer_queue.h"

namespace drovane {

class CurlFetchLoop final : public FetchLoop {
 public:
  // The loop with its thread started; nullptr when libcurl cannot be
  // started. Tests pass their own loader to see how often the trusted
  // certificates are read.
  static std::unique_ptr<CurlFetchLoop> open(FetchSettings settings, TrustStoreLoader loader = &loadTrustStore);
  // Ends the fetches in flight as stop() does and runs the tasks posted
  // until then, the dones of fetches refused meanwhile among them; timers
  // not yet due never ring.
  ~CurlFetchLoop() override;
  CurlFetchLoop(const CurlFetchLoop&) = delete;
  CurlFetchLoop& operator=(const CurlFetchLoop&) = delete;

  Env::TimePoint now() override { return Env::Clock::now(); }
  void post(Task task) override;
  void runAt(Env::TimePoint when, Task task) override;
  void startFetch(std::string_view url, BodyReceiver& receiver, FetchDone done) override;
  void stop() override;

 private:
  using MultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

  CurlFetchLoop(FetchSettings settings, TrustStoreLoader loader);
  void run();
  void runRound();
  // Whether there was any task to run.
  bool runPosted();
  int pollTimeout() const;
  // Later, as a task: a `done` never runs inside startFetch.
  void completeLater(FetchCompletion completion);

  // In the order they are needed: each ends before those above it, the
  // easy handles before the share and multi handles, those before libcurl.
  const FetchSettings settings_;
  SharedTrustStore trust_;
  const CurlGlobalStart global_;
  ShareHandle share_{nullptr, &curl_share_cleanup};
  MultiHandle multi_{nullptr, &curl_multi_cleanup};
  std::optional<MultiTransfers> transfers_;
  TimerQueue timers_;  // the loop's thread only

  std::mutex postedMutex_;
  std::vector<Task> posted_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> closing_{false};
  std::thread thread_;
};

}  // namespace drovane
