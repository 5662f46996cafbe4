// The page fetch on libcurl, linked into the program: the shared fetch
// (client_fetcher.h) over one libcurl session, started by the first fetch
// that gets past the link check.
#pragma once

#include <memory>

#include "net/client_fetcher.h"
#include "net/curl/curl_session.h"
#include "net/curl/trust_store.h"
#include "net/fetch_settings.h"

namespace drovane {

class CurlFetcher : public ClientFetcher {
 public:
  // Tests pass their own loader to see how often the trusted certificates
  // are read.
  explicit CurlFetcher(FetchSettings settings = {}, TrustStoreLoader loader = &loadTrustStore)
      : settings_(std::move(settings)), loader_(loader) {}

 private:
  HttpClient* openClient() override {
    session_ = CurlSession::open(settings_, loader_);
    return session_.get();
  }

  const FetchSettings settings_;
  const TrustStoreLoader loader_;
  std::unique_ptr<CurlSession> session_;
};

}  // namespace drovane
