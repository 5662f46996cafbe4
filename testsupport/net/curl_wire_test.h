// The base of the tests that run the libcurl fetcher against loopback
// servers: no proxy from the machine, short waits so nothing can hang, and
// one fetcher per test so cookies carry from one fetch to the next.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "net/curl/curl_fetcher.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/request_text.h"
#include "testsupport/net/test_certificates.h"

namespace drovane::testing {

inline FetchSettings quickSettings() {
  FetchSettings settings;
  settings.connectTimeout = std::chrono::seconds(5);
  settings.idleTimeout = std::chrono::seconds(5);
  settings.totalTimeout = std::chrono::seconds(20);
  settings.caFile = testAuthorityFile();
  return settings;
}

class WireTest : public ProxyFreeTest {
 protected:
  // The test's fetcher, made with `settings` and `loader` on first use; a
  // test that fetches from several threads makes it before they start.
  CurlFetcher& fetcher() {
    if (!fetcher_) fetcher_ = std::make_unique<CurlFetcher>(settings, loader);
    return *fetcher_;
  }
  FetchOutcome fetch(std::string_view url) { return fetcher().fetch(url); }

  FetchSettings settings = quickSettings();
  TrustStoreLoader loader = &loadTrustStore;

 private:
  std::unique_ptr<CurlFetcher> fetcher_;
};

}  // namespace drovane::testing
