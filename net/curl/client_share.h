// What every transfer of one libcurl client has in common: the one cookie
// store that every fetch reads and writes, the TLS sessions, so that a later
// connection to a host resumes one rather than paying a full handshake, and
// the DNS answers. They live in memory only and end with the client.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace drovane {

using ShareHandle = std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)>;

// nullptr when libcurl cannot make it. It takes no locks: a client whose
// transfers run on several threads sets its own.
ShareHandle makeClientShare();

}  // namespace drovane
