// Easy handles kept from one fetch to the next, each with a multi handle of
// its own to run its transfers on. A handle that has run a transfer keeps
// what libcurl set up for it (the multi handle's wake-up socket pair, its
// buffers); starting every fetch on a fresh handle cost a dozen system calls
// and all that setup again, which in a batch of small pages was a third of
// the work per link.
//
// A handle is lent attached to the session's share (the one cookie store,
// the TLS sessions and the DNS answers), with the cookie engine on, and
// goes back reset, so that nothing one fetch set on it (its link,
// its credentials, the authentication it settled on, pointers into its
// caller's frame) reaches the next. The pool holds as many handles as
// fetches ever ran at once.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

#include "net/curl/connection_watch.h"
#include "net/curl/curl_transfer.h"

namespace drovane {

class EasyHandlePool {
  struct Handle;

 public:
  // A handle lent to one fetch; given back when the lease ends.
  class Lease {
   public:
    Lease(EasyHandlePool& pool, std::unique_ptr<Handle> handle);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    TransferHandle transfer() const;

   private:
    EasyHandlePool& pool_;
    std::unique_ptr<Handle> handle_;
  };

  explicit EasyHandlePool(CURLSH* share);
  ~EasyHandlePool();
  EasyHandlePool(const EasyHandlePool&) = delete;
  EasyHandlePool& operator=(const EasyHandlePool&) = delete;

  // An idle handle, or a new one; an empty lease when libcurl cannot make one.
  Lease take();

 private:
  std::unique_ptr<Handle> idleOrNew();
  void giveBack(std::unique_ptr<Handle> handle);

  CURLSH* const share_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Handle>> idle_;
};

}  // namespace drovane
