// The page fetch on libcurl, linked into the program: the shared fetch
// (client_fetcher.h) over one libcurl session, started by the first fetch
// that gets past the link check.
#pragma once

#include <memory>

#include "net/client_fetcher.h"
#include "net/curl/curl_session.h"
#include "net/fetch_settings.h"

namespace drovane {

class CurlFetcher : public ClientFetcher {
 public:
  explicit CurlFetcher(FetchSettings settings = {}) : settings_(std::move(settings)) {}

 private:
  HttpClient* openClient() override {
    session_ = CurlSession::open(settings_);
    return session_.get();
  }

  const FetchSettings settings_;
  std::unique_ptr<CurlSession> session_;
};

}  // namespace drovane
