// One GET over libcurl, from a prepared link to its outcome.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>

#include "net/body_receiver.h"
#include "net/curl/connection_watch.h"
#include "net/curl/trust_store.h"
#include "net/fetch_outcome.h"
#include "net/fetch_settings.h"
#include "net/link_parts.h"

namespace drovane {

// What a transfer runs on: an easy handle made for it (see easy_handle.h),
// attached to its client's share, and the watch of the handle's
// connections, which lives as long as the handle, since libcurl may close a
// connection of the handle's at any later call, and tells the watch then.
struct TransferHandle {
  CURL* easy;
  CURLM* multi;  // runs the transfer; holds nothing between transfers
  ConnectionWatch& connections;
};

// One GET set up on an easy handle, for whatever runs the handle: the
// handle's options point into this object, so the handle runs nothing once
// the object is gone, and is best cleaned up first.
//
// The request goes out as HTTP/1.0 with Host, User-Agent and one
// "Accept: */*", plus the cookies the handle's store holds and, only after a
// 401 challenge, the link's credentials. Nothing is asked compressed and
// nothing is decoded. The final answer's body goes to receiver as it
// arrives; the transfer ends as soon as the receiver wants no more. A TLS
// connection trusts the certificates of `trust`, checked as libcurl checks
// them (the peer's chain and its name). settings, trust and receiver must
// outlive the object.
class PreparedTransfer {
 public:
  PreparedTransfer(CURL* easy, ConnectionWatch& connections, const LinkParts& link, const FetchSettings& settings,
                   SharedTrustStore& trust, BodyReceiver& receiver);
  ~PreparedTransfer();
  PreparedTransfer(PreparedTransfer&&) noexcept;
  PreparedTransfer& operator=(PreparedTransfer&&) = delete;

  // Whether every option took: a handle that is not ready must not run.
  bool ready() const;

  // Once libcurl has ended the transfer with code, and the handle is off
  // its multi handle but not yet cleaned up: what the fetch brought back. A
  // transfer stopped before its end is ended with CURLE_ABORTED_BY_CALLBACK.
  FetchOutcome outcome(CURLcode code) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The transfer run to its end on the handle's own multi handle, by the
// calling thread. Once `stopping` holds, the transfer ends within a second,
// failed, and one that starts then ends at once.
FetchOutcome runTransfer(const TransferHandle& handle, const LinkParts& link, const FetchSettings& settings,
                         SharedTrustStore& trust, BodyReceiver& receiver, const std::atomic<bool>& stopping);

}  // namespace drovane
