/*
 * Opens the client in steps: libcurl's start-up first, then the share with its lock callbacks, and
 * only then the pool of handles attached to that share. A failure at either of the first two steps
 * gives no session. Each fetch leases a handle for the length of its one transfer.
 */
#include "net/curl/curl_session.h"

#include <utility>

#include "net/curl/curl_transfer.h"

namespace drovane {

std::unique_ptr<CurlSession> CurlSession::open(FetchSettings settings, TrustStoreLoader loader) {
  std::unique_ptr<CurlSession> session(new CurlSession(std::move(settings), loader));
  if (!session->global_.started() || !session->startSharing()) return nullptr;
  session->handles_.emplace(session->share_.get());
  return session;
}

bool CurlSession::startSharing() {
  share_ = makeClientShare();
  CURLSH* const share = share_.get();
  // The share's user data must be this session, since the lock callbacks cast it back to reach
  // locks_.
  return share != nullptr && curl_share_setopt(share, CURLSHOPT_USERDATA, this) == CURLSHE_OK &&
         curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &CurlSession::lockShare) == CURLSHE_OK &&
         curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CurlSession::unlockShare) == CURLSHE_OK;
}

FetchOutcome CurlSession::get(const LinkParts& link, BodyReceiver& receiver) {
  MultiHandlePool::Lease handle = handles_->take();
  // With no handle to lend, the fetch fails at once as client unavailable rather than waiting.
  if (!handle.ready()) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return runTransfer(handle.transfer(), link, settings_, trust_, receiver, stopping_);
}

// Each kind of shared data (cookies, DNS, TLS sessions) has its own mutex, so locking one kind
// never holds another; shared and exclusive access take the same lock.
void CurlSession::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* session) {
  static_cast<CurlSession*>(session)->locks_[static_cast<std::size_t>(data)].lock();
}

void CurlSession::unlockShare(CURL*, curl_lock_data data, void* session) {
  static_cast<CurlSession*>(session)->locks_[static_cast<std::size_t>(data)].unlock();
}

}  // namespace drovane
