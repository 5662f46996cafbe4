// On Linux the process's client is libcurl.
#include "env/real_env.h"
#include "net/curl/curl_fetcher.h"
#include "net/curl/process_settings.h"
#include "net/process_fetcher.h"
#include "net/threaded_fetch_loop.h"

namespace drovane {

PageFetcher& processFetcher() {
  static const std::unique_ptr<PageFetcher> fetcher = makeProcessFetcher({});
  return *fetcher;
}

std::unique_ptr<PageFetcher> makeProcessFetcher(const FetchTimeouts& timeouts) {
  return std::make_unique<CurlFetcher>(withTimeouts(processFetchSettings(), timeouts));
}

// Each fetch holds a thread of the loop while it runs.
std::unique_ptr<FetchLoop> makeProcessFetchLoop(const FetchTimeouts& timeouts) {
  return ThreadedFetchLoop::over(std::make_unique<CurlFetcher>(withTimeouts(processFetchSettings(), timeouts)), realEnv());
}

}  // namespace drovane
