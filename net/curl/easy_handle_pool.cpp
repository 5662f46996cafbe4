/*
 * Lends each fetch a pair of a reusable easy handle and a multi handle of its own. take() reuses
 * an idle pair from the list, or builds a new one, and attaches it to the share. The lease's
 * destructor resets the handle and puts the pair back on the idle list. Leases refer to their
 * pool, so the pool must outlive them.
 */
#include "net/curl/easy_handle_pool.h"

#include <utility>

namespace drovane {

struct EasyHandlePool::Handle {
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi{curl_multi_init(), &curl_multi_cleanup};
  ReusableEasyHandle reusable;  // cleaned up before the multi handle
};

EasyHandlePool::Lease::Lease(EasyHandlePool& pool, std::unique_ptr<Handle> handle)
    : pool_(pool), handle_(std::move(handle)) {}

// A lease whose take failed holds nothing and gives nothing back.
EasyHandlePool::Lease::~Lease() {
  if (handle_ != nullptr) pool_.giveBack(std::move(handle_));
}

TransferHandle EasyHandlePool::Lease::transfer() const {
  return {handle_->reusable.easy(), handle_->multi.get(), handle_->reusable.connections()};
}

EasyHandlePool::EasyHandlePool(CURLSH* share) : share_(share) {}
EasyHandlePool::~EasyHandlePool() = default;

EasyHandlePool::Lease EasyHandlePool::take() {
  std::unique_ptr<Handle> handle = idleOrNew();
  // A pair that cannot be attached is destroyed here rather than kept, and the fetch gets an empty
  // lease.
  if (handle == nullptr || !handle->reusable.attachTo(share_)) return Lease(*this, nullptr);
  return Lease(*this, std::move(handle));
}

std::unique_ptr<EasyHandlePool::Handle> EasyHandlePool::idleOrNew() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Handle> handle = std::move(idle_.back());
      idle_.pop_back();
      return handle;
    }
  }
  // Built outside the lock, so libcurl's set-up never holds up other fetches waiting on the idle
  // list.
  auto handle = std::make_unique<Handle>();
  if (handle->reusable.easy() == nullptr || handle->multi == nullptr) return nullptr;
  return handle;
}

void EasyHandlePool::giveBack(std::unique_ptr<Handle> handle) {
  // The reset runs before the lock is taken, so the lock guards only the idle list.
  handle->reusable.reset();
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(handle));
}

}  // namespace drovane
