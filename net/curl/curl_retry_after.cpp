/*
 * Finds the Retry-After header of the transfer's last answer (request -1, first instance) and
 * turns its text into a wait.
 */
#include "net/curl/curl_retry_after.h"

#include "net/retry_after.h"

namespace drovane {

std::optional<std::chrono::seconds> retryAfterOf(CURL* easy) {
  curl_header* header = nullptr;
  if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return std::nullopt;
  const std::optional<std::chrono::seconds> wait = retryAfterFromText(header->value, std::chrono::system_clock::now());
  // A zero wait, or a date already past, counts as no wait at all.
  if (!wait || *wait <= std::chrono::seconds(0)) return std::nullopt;
  return wait;
}

}  // namespace drovane
