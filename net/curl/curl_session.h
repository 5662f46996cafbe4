// The libcurl client: libcurl's process-wide start-up, the one cookie store
// that every fetch reads and writes, the easy handles kept between fetches,
// and the settings each transfer runs under. Beside the cookies the handles
// share the TLS sessions, so that a later connection to a host resumes one
// rather than paying a full handshake, and the DNS answers; and every TLS
// connection trusts the one store of certificates, read once. Fetches run on
// several threads at once, so what is shared is guarded by libcurl's share
// locks. Cookies and sessions live in memory only and end with the session.
#pragma once

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "net/client_fetcher.h"
#include "net/curl/client_share.h"
#include "net/curl/curl_global_start.h"
#include "net/curl/multi_handle_pool.h"
#include "net/curl/trust_store.h"
#include "net/fetch_settings.h"

namespace drovane {

class CurlSession : public HttpClient {
 public:
  // nullptr when libcurl cannot be started; a later call may succeed.
  static std::unique_ptr<CurlSession> open(FetchSettings settings, TrustStoreLoader loader = &loadTrustStore);
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  FetchOutcome get(const LinkParts& link, BodyReceiver& receiver) override;
  // Each transfer looks at least once a second (see runTransfer).
  void stopTransfers() override { stopping_ = true; }

 private:
  CurlSession(FetchSettings settings, TrustStoreLoader loader)
      : settings_(std::move(settings)), trust_(trustLocationFor(settings_.caFile), loader) {}
  bool startSharing();
  static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* session);
  static void unlockShare(CURL*, curl_lock_data data, void* session);

  // In the order they are needed: each ends before those above it, the
  // handles (attached to the store) before the store, the store before
  // libcurl itself.
  const FetchSettings settings_;
  SharedTrustStore trust_;
  const CurlGlobalStart global_;
  std::atomic<bool> stopping_{false};
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  ShareHandle share_{nullptr, &curl_share_cleanup};
  std::optional<MultiHandlePool> handles_;  // once the store is there
};

}  // namespace drovane
