// The wire tests' client: pages fetched one at a time from a CurlFetchLoop.
#include <stdexcept>

#include "net/curl/curl_fetch_loop.h"
#include "net/loop_page_fetcher.h"
#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

// Owns the loop and the page fetcher built on it; stop() stops the loop itself rather than the
// fetcher.
class FetchLoopClient : public WireClient {
 public:
  explicit FetchLoopClient(std::unique_ptr<CurlFetchLoop> loop) : loop_(std::move(loop)), fetcher_(*loop_) {}
  PageFetcher& fetcher() override { return fetcher_; }
  void stop() override { loop_->stop(); }

 private:
  // Declared before fetcher_, so it is built first and *loop_ is valid when fetcher_ takes it, and
  // it is destroyed after fetcher_.
  std::unique_ptr<CurlFetchLoop> loop_;
  LoopPageFetcher fetcher_;
};

}  // namespace

std::unique_ptr<WireClient> makeWireClient(const FetchSettings& settings, TrustStoreLoader loader) {
  std::unique_ptr<CurlFetchLoop> loop = CurlFetchLoop::open(settings, loader);
  // A null loop becomes an exception, so a caller never gets a client without a loop.
  if (!loop) throw std::runtime_error("libcurl could not be started");
  return std::make_unique<FetchLoopClient>(std::move(loop));
}

}  // namespace drovane::testing
