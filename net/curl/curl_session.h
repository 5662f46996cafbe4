// The libcurl client: libcurl's process-wide start-up and the one cookie
// store that every fetch reads and writes, with the settings each transfer
// runs under. Fetches run on several threads at once, so the store is
// guarded by libcurl's share locks. Cookies live in memory only and end
// with the session.
#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>

#include "net/client_fetcher.h"
#include "net/fetch_settings.h"

namespace drovane {

class CurlSession : public HttpClient {
 public:
  // nullptr when libcurl cannot be started; a later call may succeed.
  static std::unique_ptr<CurlSession> open(FetchSettings settings);
  ~CurlSession() override;
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  FetchOutcome get(const LinkParts& link, BodyReceiver& receiver) override;

 private:
  explicit CurlSession(FetchSettings settings) : settings_(std::move(settings)) {}
  bool startSharing();
  static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* session);
  static void unlockShare(CURL*, curl_lock_data data, void* session);

  const FetchSettings settings_;
  bool globalStarted_ = false;
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace drovane
