// The libcurl client as a shared module, for programs that should start
// without libcurl and the libraries it pulls in (see module_fetcher.h).
#include <string_view>

#include "net/curl_fetcher.h"
#include "net/fetch_module.h"

extern "C" __attribute__((visibility("default"))) drovane::PageFetcher* drovane_module_page_fetcher() {
  static drovane::CurlFetcher fetcher;
  return &fetcher;
}

// The name the loader looks up must be the one defined above.
static_assert(std::string_view(drovane::FetchModuleEntry) == "drovane_module_page_fetcher");
