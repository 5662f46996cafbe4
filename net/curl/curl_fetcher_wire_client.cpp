// The wire tests' client: a CurlFetcher, a thread per fetch.
#include "net/curl/curl_fetcher.h"
#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

class CurlFetcherClient : public WireClient {
 public:
  CurlFetcherClient(const FetchSettings& settings, TrustStoreLoader loader) : fetcher_(settings, loader) {}
  PageFetcher& fetcher() override { return fetcher_; }
  void stop() override { fetcher_.stop(); }

 private:
  CurlFetcher fetcher_;
};

}  // namespace

std::unique_ptr<WireClient> makeWireClient(const FetchSettings& settings, TrustStoreLoader loader) {
  return std::make_unique<CurlFetcherClient>(settings, loader);
}

}  // namespace drovane::testing
