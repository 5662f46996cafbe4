/*
 * Lends multi handles kept on an idle stack under a mutex. take() pops one, or makes a new one,
 * and wraps it in a Lease with a fresh easy handle attached to the share. When a lease ends, its
 * easy handle is cleaned up first and then the multi handle goes back onto the stack.
 */
#include "net/curl/multi_handle_pool.h"

#include <utility>

namespace drovane {

// ready_ is declared after easy_, so the easy handle exists before attachTo runs. It is false when
// curl_multi_init gave null or the attach failed.
MultiHandlePool::Lease::Lease(MultiHandlePool& pool, MultiHandle multi)
    : pool_(pool),
      multi_(std::move(multi)),
      easy_(std::in_place),
      ready_(multi_ != nullptr && easy_->attachTo(pool.share_)) {}

MultiHandlePool::Lease::~Lease() {
  easy_.reset();
  // A null multi handle is never pooled, so a failed init is not lent again.
  if (multi_ != nullptr) pool_.giveBack(std::move(multi_));
}

MultiHandlePool::MultiHandlePool(CURLSH* share) : share_(share) {}
MultiHandlePool::~MultiHandlePool() = default;

MultiHandlePool::Lease MultiHandlePool::take() { return Lease(*this, idleOrNew()); }

MultiHandlePool::MultiHandle MultiHandlePool::idleOrNew() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      MultiHandle multi = std::move(idle_.back());
      idle_.pop_back();
      return multi;
    }
  }
  // Made outside the lock, so a slow init does not hold up other leases.
  return MultiHandle(curl_multi_init(), &curl_multi_cleanup);
}

void MultiHandlePool::giveBack(MultiHandle multi) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(multi));
}

}  // namespace drovane
