// Multi handles kept from one fetch to the next for the client that runs
// each fetch on its own thread: each fetch runs on a multi handle of its
// own, and making one costs system calls (its wake-up socket pair). The
// pool holds as many as fetches ever ran at once, and lends each with a
// fresh easy handle (see easy_handle.h).
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/curl/curl_transfer.h"
#include "net/curl/easy_handle.h"

namespace drovane {

class MultiHandlePool {
  using MultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

 public:
  // A multi handle and a fresh easy handle lent to one fetch; the multi
  // handle is given back when the lease ends, the easy one cleaned up.
  class Lease {
   public:
    Lease(MultiHandlePool& pool, MultiHandle multi);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // false when libcurl could not make or attach a handle.
    bool ready() const { return ready_; }
    TransferHandle transfer() { return {easy_->easy(), multi_.get(), easy_->connections()}; }

   private:
    MultiHandlePool& pool_;
    MultiHandle multi_;
    std::optional<EasyHandle> easy_;  // cleaned up before its multi handle goes back
    bool ready_;
  };

  explicit MultiHandlePool(CURLSH* share);
  ~MultiHandlePool();
  MultiHandlePool(const MultiHandlePool&) = delete;
  MultiHandlePool& operator=(const MultiHandlePool&) = delete;

  Lease take();

 private:
  MultiHandle idleOrNew();
  void giveBack(MultiHandle multi);

  CURLSH* const share_;
  std::mutex mutex_;
  std::vector<MultiHandle> idle_;
};

}  // namespace drovane
