// On Linux the process's client is libcurl.
#include "env/real_env.h"
#include "net/curl/curl_fetch_loop.h"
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

// libcurl's own loop. When libcurl cannot be started, the client on
// threads says so for each fetch, and tries again with the next, as the
// process's fetcher does.
std::unique_ptr<FetchLoop> makeProcessFetchLoop(const FetchTimeouts& timeouts) {
  const FetchSettings settings = withTimeouts(processFetchSettings(), timeouts);
  if (std::unique_ptr<FetchLoop> loop = CurlFetchLoop::open(settings)) return loop;
  return ThreadedFetchLoop::over(std::make_unique<CurlFetcher>(settings), realEnv());
}

}  // namespace drovane
