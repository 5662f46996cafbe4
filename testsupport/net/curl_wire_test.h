// The base of the tests that run a libcurl client against loopback servers:
// no proxy from the machine, short waits so nothing can hang, and one client
// per test so cookies carry from one fetch to the next. The same tests run
// against each libcurl engine: the test program is linked with the one
// makeWireClient of its engine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "net/curl/trust_store.h"
#include "net/fetch_settings.h"
#include "net/page_fetcher.h"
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

// The client under test: its fetcher, and the stop that a program ending
// gives its client.
class WireClient {
 public:
  virtual ~WireClient() = default;
  virtual PageFetcher& fetcher() = 0;
  virtual void stop() = 0;
};

std::unique_ptr<WireClient> makeWireClient(const FetchSettings& settings, TrustStoreLoader loader);

class WireTest : public ProxyFreeTest {
 protected:
  // The test's fetcher, made with `settings` and `loader` on first use; a
  // test that fetches from several threads makes it before they start.
  PageFetcher& fetcher() { return client().fetcher(); }
  FetchOutcome fetch(std::string_view url) { return fetcher().fetch(url); }
  void stopClient() { client().stop(); }

  FetchSettings settings = quickSettings();
  TrustStoreLoader loader = &loadTrustStore;

 private:
  WireClient& client() {
    if (!client_) client_ = makeWireClient(settings, loader);
    return *client_;
  }

  std::unique_ptr<WireClient> client_;
};

}  // namespace drovane::testing
