// The Retry-After of the answer a libcurl transfer ended with.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>

namespace drovane {

// Read from the header's own text, as the other HTTP client reads it:
// libcurl's CURLINFO_RETRY_AFTER gives no wait at all for a number past the
// 64-bit range, where the server asks for the longest wait there is. nullopt
// when the answer has none, or asks for no wait (a date already past).
std::optional<std::chrono::seconds> retryAfterOf(CURL* easy);

}  // namespace drovane
