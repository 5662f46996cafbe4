// The page fetch on WinINet. Each fetch checks the link first (nothing goes
// out for a bad one), then hands WinINet the checked link to canonicalize and
// crack, and runs one request on a connection of its own. The root handle,
// which carries the user agent and the time-outs, is opened by the first
// fetch that gets that far and serves every later fetch; if it cannot be
// opened, the next fetch tries again. WinINet keeps the cookies.
#pragma once

#include <mutex>
#include <string_view>

#include "net/fetch_settings.h"
#include "net/page_fetcher.h"
#include "net/wininet_handle.h"

namespace drovane {

class WinInetFetcher : public PageFetcher {
 public:
  explicit WinInetFetcher(FetchSettings settings = {});
  WinInetFetcher(const WinInetFetcher&) = delete;
  WinInetFetcher& operator=(const WinInetFetcher&) = delete;

  FetchOutcome fetch(std::string_view url) override;

 private:
  HINTERNET root();

  const FetchSettings settings_;
  std::mutex rootMutex_;
  InternetHandle root_;
};

}  // namespace drovane
