/*
 * Frees the handle libcurl made, if any, and attaches it to the share with its in-memory cookie
 * engine on.
 */
#include "net/curl/easy_handle.h"

namespace drovane {

EasyHandle::~EasyHandle() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

bool EasyHandle::attachTo(CURLSH* share) {
  return easy_ != nullptr && curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "") == CURLE_OK &&  // reads no file
         curl_easy_setopt(easy_, CURLOPT_SHARE, share) == CURLE_OK;
}

}  // namespace drovane
