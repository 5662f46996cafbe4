// On Linux the process's client is libcurl.
#include "net/curl/curl_fetcher.h"
#include "net/curl/process_settings.h"
#include "net/process_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static const std::unique_ptr<PageFetcher> fetcher = makeProcessFetcher({});
  return *fetcher;
}

std::unique_ptr<PageFetcher> makeProcessFetcher(const FetchTimeouts& timeouts) {
  return std::make_unique<CurlFetcher>(withTimeouts(processFetchSettings(), timeouts));
}

}  // namespace drovane
