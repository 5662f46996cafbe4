// Easy handles kept from one fetch to the next (see reusable_easy_handle.h),
// each with a multi handle of its own to run its transfers on, which keeps
// what libcurl set up for it too (its wake-up socket pair). The pool holds
// as many handles as fetches ever ran at once.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

#include "net/curl/curl_transfer.h"
#include "net/curl/reusable_easy_handle.h"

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
