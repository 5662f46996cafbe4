// An easy handle kept from one transfer to the next, with the watch of its
// connections. A handle that has run a transfer keeps what libcurl set up
// for it (its buffers, its resolver's state); starting every fetch on a
// fresh handle cost a dozen system calls and all that setup again, which in
// a batch of small pages was a third of the work per link.
//
// Before each transfer the handle is attached to its client's share (the one
// cookie store, the TLS sessions and the DNS answers), with the cookie engine
// on; after it, it is reset, so that nothing one fetch set on it (its link,
// its credentials, the authentication it settled on, pointers into its
// caller's frame) reaches the next.
#pragma once

#include <curl/curl.h>

#include "net/curl/connection_watch.h"

namespace drovane {

class ReusableEasyHandle {
 public:
  ReusableEasyHandle() = default;
  ~ReusableEasyHandle();
  ReusableEasyHandle(const ReusableEasyHandle&) = delete;
  ReusableEasyHandle& operator=(const ReusableEasyHandle&) = delete;

  // nullptr when libcurl could not make the handle.
  CURL* easy() const { return easy_; }
  ConnectionWatch& connections() { return connections_; }

  // false when the handle cannot be attached; it must not run then.
  bool attachTo(CURLSH* share);
  void reset();

 private:
  ConnectionWatch connections_;  // outlives the handle's own clean-up, which may close a connection
  CURL* const easy_ = curl_easy_init();
};

}  // namespace drovane
