// Why a libcurl transfer ended, in the fetch's own terms.
#pragma once

#include <curl/curl.h>

#include <string>

#include "net/fetch_outcome.h"

namespace drovane {

// CURLE_OK is FetchFailure::None; anything not named otherwise is a broken
// transfer. A write refused because of the body cap is the caller's to tell.
FetchFailure fetchFailureFor(CURLcode code);

// What a failed transfer's code was, more closely: osError is the system's
// error of its last connection attempt (CURLINFO_OS_ERRNO), answeredInPlain
// whether the peer's first bytes on a TLS connection were no TLS record.
FailureDetail failureDetailFor(CURLcode code, long osError, bool answeredInPlain);

// libcurl's words for a failed transfer: its error text, or the words for
// the code when it wrote none; plainer words where its own would mislead.
// headEnded tells whether the answer's head had come whole.
std::string clientMessageFor(CURLcode code, const char* errorText, bool headEnded);

}  // namespace drovane
