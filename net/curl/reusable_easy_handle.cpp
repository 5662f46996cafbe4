#include "net/curl/reusable_easy_handle.h"

namespace drovane {

ReusableEasyHandle::~ReusableEasyHandle() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

bool ReusableEasyHandle::attachTo(CURLSH* share) {
  return easy_ != nullptr && curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "") == CURLE_OK &&  // reads no file
         curl_easy_setopt(easy_, CURLOPT_SHARE, share) == CURLE_OK;
}

void ReusableEasyHandle::reset() {
  // The list of cookie files goes first: a reset drops it without freeing it.
  curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, nullptr);
  curl_easy_reset(easy_);
}

}  // namespace drovane
