// The page fetch on WinINet: the shared fetch (client_fetcher.h) over one
// root handle, which carries the user agent and the time-outs and is opened
// by the first fetch that gets past the link check. Each fetch hands WinINet
// the checked link to canonicalize and crack, and runs one request on a
// connection of its own. WinINet keeps the cookies.
#pragma once

#include <atomic>

#include "net/client_fetcher.h"
#include "net/fetch_settings.h"
#include "net/wininet/wininet_handle.h"

namespace drovane {

class WinInetFetcher : public ClientFetcher, private HttpClient {
 public:
  explicit WinInetFetcher(FetchSettings settings = {});
  WinInetFetcher(const WinInetFetcher&) = delete;
  WinInetFetcher& operator=(const WinInetFetcher&) = delete;

 private:
  HttpClient* openClient() override;
  FetchOutcome get(const LinkParts& link, BodyReceiver& receiver) override;
  void stopTransfers() override { stopping_ = true; }

  const FetchSettings settings_;
  InternetHandle root_;
  std::atomic<bool> stopping_{false};
};

}  // namespace drovane
