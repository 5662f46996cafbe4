// The process-wide page fetch: one HTTP client for the whole run, opened by
// the first fetch that gets as far as the network and kept until exit, so that
// cookies a server sets are sent with later requests.
#pragma once

#include <string_view>

#include "net/page_fetcher.h"
#include "text/text.h"

namespace drovane {

// The process's client. Safe to use from several threads at once.
PageFetcher& processFetcher();

// The body of the answer to one GET of url; empty when nothing was received.
// A transfer cut short gives what had arrived.
Bytes fetchPage(std::string_view url);

}  // namespace drovane
