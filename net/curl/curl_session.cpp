#include "net/curl/curl_session.h"

#include <utility>

#include "net/curl/curl_transfer.h"

namespace drovane {

std::unique_ptr<CurlSession> CurlSession::open(FetchSettings settings) {
  std::unique_ptr<CurlSession> session(new CurlSession(std::move(settings)));
  session->globalStarted_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!session->globalStarted_ || !session->startSharing()) return nullptr;
  return session;
}

bool CurlSession::startSharing() {
  share_ = curl_share_init();
  if (share_ == nullptr) return false;
  return curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK &&
         curl_share_setopt(share_, CURLSHOPT_USERDATA, this) == CURLSHE_OK &&
         curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlSession::lockShare) == CURLSHE_OK &&
         curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlSession::unlockShare) == CURLSHE_OK;
}

FetchOutcome CurlSession::get(const LinkParts& link, BodyReceiver& receiver) {
  return runTransfer(link, settings_, share_, receiver);
}

CurlSession::~CurlSession() {
  if (share_ != nullptr) curl_share_cleanup(share_);
  if (globalStarted_) curl_global_cleanup();
}

void CurlSession::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* session) {
  static_cast<CurlSession*>(session)->locks_[static_cast<std::size_t>(data)].lock();
}

void CurlSession::unlockShare(CURL*, curl_lock_data data, void* session) {
  static_cast<CurlSession*>(session)->locks_[static_cast<std::size_t>(data)].unlock();
}

}  // namespace drovane
