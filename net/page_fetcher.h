// The seam between the conversions and the network: anything that can fetch
// the page a link names. The program uses the libcurl client; tests use fakes.
#pragma once

#include <string_view>

#include "net/fetch_outcome.h"

namespace drovane {

class PageFetcher {
 public:
  virtual ~PageFetcher() = default;

  // One HTTP GET of url, the link exactly as the user gave it. Never throws.
  // Implementations must allow calls from several threads at once.
  virtual FetchOutcome fetch(std::string_view url) = 0;
};

}  // namespace drovane
