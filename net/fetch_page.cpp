#include "net/fetch_page.h"

#include "net/curl_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static CurlFetcher fetcher;
  return fetcher;
}

Bytes fetchPage(std::string_view url) { return processFetcher().fetch(url).body; }

}  // namespace drovane
