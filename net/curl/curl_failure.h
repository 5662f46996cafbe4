// Why a libcurl transfer ended, in the fetch's own terms.
#pragma once

#include <curl/curl.h>

#include <string>

#include "net/fetch_outcome.h"

namespace drovane {

// CURLE_OK is FetchFailure::None; anything not named otherwise is a broken
// transfer. A write refused because of the body cap is the caller's to tell.
FetchFailure fetchFailureFor(CURLcode code);

// Whether code is a TLS failure over the server's certificate, which
// the trusted certificates do not vouch for.
bool isUntrustedCertificate(CURLcode code);

// libcurl's words for a failed transfer: its error text, or the words for
// the code when it wrote none; plainer words where its own would mislead.
// headEnded tells whether the answer's head had come whole.
std::string clientMessageFor(CURLcode code, const char* errorText, bool headEnded);

}  // namespace drovane
