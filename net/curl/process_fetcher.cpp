// On Linux the process's client is libcurl.
#include "net/curl/curl_fetcher.h"
#include "net/curl/process_settings.h"
#include "net/process_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static CurlFetcher fetcher(processFetchSettings());
  return fetcher;
}

}  // namespace drovane
