// One GET over libcurl, from a prepared link to its outcome.
#pragma once

#include <curl/curl.h>

#include "net/fetch_outcome.h"
#include "net/fetch_settings.h"
#include "net/link_parts.h"

namespace drovane {

inline constexpr const char* FetchUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The request goes out as HTTP/1.0 with Host, User-Agent and one
// "Accept: */*", plus the cookies the shared store holds and, only after a
// 401 challenge, the link's credentials. Nothing is asked compressed and
// nothing is decoded. cookieShare may be null (no cookies kept).
FetchOutcome runTransfer(const LinkParts& link, const FetchSettings& settings, CURLSH* cookieShare);

}  // namespace drovane
