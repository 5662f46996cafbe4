// The process-wide page fetcher: one HTTP client for the whole run, opened by
// the first fetch that gets as far as the network and kept until exit, so that
// cookies a server sets are sent with later requests.
#pragma once

#include <memory>

#include "net/fetch_loop.h"
#include "net/fetch_settings.h"
#include "net/page_fetcher.h"

namespace drovane {

// The process's client. Safe to use from several threads at once.
PageFetcher& processFetcher();

// A client like the process's, waiting as timeouts say, for a program whose
// user sets the waits; the same as processFetcher()'s with the defaults.
std::unique_ptr<PageFetcher> makeProcessFetcher(const FetchTimeouts& timeouts);

// A loop on the process's client, for a program that fetches a batch of
// pages at once, waiting as timeouts say.
std::unique_ptr<FetchLoop> makeProcessFetchLoop(const FetchTimeouts& timeouts);

}  // namespace drovane
