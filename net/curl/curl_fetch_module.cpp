// The libcurl client as a shared module, for programs that should start
// without libcurl and the libraries it pulls in (see module_fetcher.h).
#include <string_view>

#include "net/curl/curl_fetch_loop.h"
#include "net/curl/curl_session.h"
#include "net/curl/process_settings.h"
#include "net/fetch_module.h"

extern "C" __attribute__((visibility("default"))) drovane::HttpClient* drovane_module_http_client() {
  return drovane::CurlSession::open(drovane::processFetchSettings()).release();
}

extern "C" __attribute__((visibility("default"))) drovane::FetchLoop* drovane_module_fetch_loop() {
  return drovane::CurlFetchLoop::open(drovane::processFetchSettings()).release();
}

// The names the loader looks up must be the ones defined above.
static_assert(std::string_view(drovane::FetchModuleEntry) == "drovane_module_http_client");
static_assert(std::string_view(drovane::FetchLoopModuleEntry) == "drovane_module_fetch_loop");
