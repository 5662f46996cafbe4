// The page fetch on libcurl. Each fetch checks the link first (nothing goes
// out for a bad one), then runs one transfer on its own connection. The
// libcurl session with its cookie store is started by the first fetch that
// gets past the link check and serves every later fetch; if it cannot be
// started, the next fetch tries again.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "net/fetch_settings.h"
#include "net/page_fetcher.h"

namespace drovane {

class CurlSession;

class CurlFetcher : public PageFetcher {
 public:
  explicit CurlFetcher(FetchSettings settings = {});
  ~CurlFetcher() override;
  CurlFetcher(const CurlFetcher&) = delete;
  CurlFetcher& operator=(const CurlFetcher&) = delete;

  FetchOutcome fetch(std::string_view url) override;

 private:
  CurlSession* session();

  const FetchSettings settings_;
  std::mutex sessionMutex_;
  std::unique_ptr<CurlSession> session_;
};

}  // namespace drovane
