// Why a libcurl transfer ended, in the fetch's own terms.
#pragma once

#include <curl/curl.h>

#include "net/fetch_outcome.h"

namespace drovane {

// CURLE_OK is FetchFailure::None; anything not named otherwise is a broken
// transfer. A write refused because of the body cap is the caller's to tell.
FetchFailure fetchFailureFor(CURLcode code);

}  // namespace drovane
