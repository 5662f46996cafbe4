// One GET over libcurl, from a prepared link to its outcome.
#pragma once

#include <curl/curl.h>

#include <atomic>

#include "net/body_receiver.h"
#include "net/curl/connection_watch.h"
#include "net/curl/trust_store.h"
#include "net/fetch_outcome.h"
#include "net/fetch_settings.h"
#include "net/link_parts.h"

namespace drovane {

// What a transfer runs on: an easy handle that is new or reset, attached to
// the cookie store, and the watch of the handle's connections, which lives
// as long as the handle, since libcurl may close a connection of the
// handle's at any later call, and tells the watch then.
struct TransferHandle {
  CURL* easy;
  CURLM* multi;  // runs the transfer; holds nothing between transfers
  ConnectionWatch& connections;
};

// The request goes out as HTTP/1.0 with Host, User-Agent and one
// "Accept: */*", plus the cookies the handle's store holds and, only after a
// 401 challenge, the link's credentials. Nothing is asked compressed and
// nothing is decoded. The final answer's body goes to receiver as it
// arrives; the transfer ends as soon as the receiver wants no more. A TLS
// connection trusts the certificates of `trust`, checked as libcurl checks
// them (the peer's chain and its name). Once `stopping` holds, the transfer
// ends within a second, failed, and one that starts then ends at once.
FetchOutcome runTransfer(const TransferHandle& handle, const LinkParts& link, const FetchSettings& settings,
                         SharedTrustStore& trust, BodyReceiver& receiver, const std::atomic<bool>& stopping);

}  // namespace drovane
