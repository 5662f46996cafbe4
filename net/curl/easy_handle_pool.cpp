#include "net/curl/easy_handle_pool.h"

#include <utility>

namespace drovane {

struct EasyHandlePool::Handle {
  Handle() = default;
  ~Handle() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  ConnectionWatch connections;  // outlives the handle's own clean-up
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
};

EasyHandlePool::Lease::Lease(EasyHandlePool& pool, std::unique_ptr<Handle> handle)
    : pool_(pool), handle_(std::move(handle)) {}

EasyHandlePool::Lease::~Lease() {
  if (handle_ != nullptr) pool_.giveBack(std::move(handle_));
}

TransferHandle EasyHandlePool::Lease::transfer() const {
  return {handle_->easy, handle_->multi, handle_->connections};
}

EasyHandlePool::EasyHandlePool(CURLSH* share) : share_(share) {}
EasyHandlePool::~EasyHandlePool() = default;

EasyHandlePool::Lease EasyHandlePool::take() {
  std::unique_ptr<Handle> handle = idleOrNew();
  const bool attached = handle != nullptr &&
                        curl_easy_setopt(handle->easy, CURLOPT_COOKIEFILE, "") == CURLE_OK &&  // reads no file
                        curl_easy_setopt(handle->easy, CURLOPT_SHARE, share_) == CURLE_OK;
  if (!attached) return Lease(*this, nullptr);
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
  auto handle = std::make_unique<Handle>();
  if (handle->easy == nullptr || handle->multi == nullptr) return nullptr;
  return handle;
}

void EasyHandlePool::giveBack(std::unique_ptr<Handle> handle) {
  // The list of cookie files goes first: a reset drops it without freeing it.
  curl_easy_setopt(handle->easy, CURLOPT_COOKIEFILE, nullptr);
  curl_easy_reset(handle->easy);
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(handle));
}

}  // namespace drovane
