// On Linux the process's client is libcurl.
#include "net/curl/curl_fetcher.h"
#include "net/process_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static CurlFetcher fetcher;
  return fetcher;
}

}  // namespace drovane
