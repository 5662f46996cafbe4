/*
 * Makes a libcurl share handle for cookies, TLS sessions and DNS answers, or a null one.
 */
#include "net/curl/client_share.h"

namespace drovane {

ShareHandle makeClientShare() {
  ShareHandle share(curl_share_init(), &curl_share_cleanup);
  const bool sharing = share != nullptr &&
                       curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK &&
                       curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK &&
                       curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK;
  // Any failed step gives null, and the partly set share is freed when `share` goes out of scope.
  if (!sharing) return ShareHandle(nullptr, &curl_share_cleanup);
  return share;
}

}  // namespace drovane
