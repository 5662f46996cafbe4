// libcurl's process-wide side: its global start-up and the one cookie store
// that every fetch of a CurlFetcher reads and writes. Fetches run on several
// threads at once, so the store is guarded by libcurl's share locks.
// Cookies live in memory only and end with the session.
#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>

namespace drovane {

class CurlSession {
 public:
  // nullptr when libcurl cannot be started; a later call may succeed.
  static std::unique_ptr<CurlSession> open();
  ~CurlSession();
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  CURLSH* share() const { return share_; }

 private:
  CurlSession() = default;
  bool startSharing();
  static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* session);
  static void unlockShare(CURL*, curl_lock_data data, void* session);

  bool globalStarted_ = false;
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace drovane
