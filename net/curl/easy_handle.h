// An easy handle for one transfer, with the watch of its connections.
// Before the transfer it is attached to its client's share (the one cookie
// store, the TLS sessions and the DNS answers), with the cookie engine on.
//
// A handle is never used for a second transfer. libcurl 7.88 keeps a pointer
// to the last header it stored for a handle after it has freed the headers,
// and an answer whose head starts with a folded line (one that begins with
// a blank and holds a colon) makes it append that line to the freed header:
// a server could read and write memory it does not own. A handle made anew
// has no such pointer, and costs no system call: it runs on a multi handle
// that outlives it, which keeps what libcurl sets up for the network.
#pragma once

#include <curl/curl.h>

#include "net/curl/connection_watch.h"

namespace drovane {

class EasyHandle {
 public:
  EasyHandle() = default;
  ~EasyHandle();
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;

  // nullptr when libcurl could not make the handle.
  CURL* easy() const { return easy_; }
  ConnectionWatch& connections() { return connections_; }

  // false when the handle cannot be attached; it must not run then.
  bool attachTo(CURLSH* share);

 private:
  ConnectionWatch connections_;  // outlives the handle's own clean-up, which may close a connection
  CURL* const easy_ = curl_easy_init();
};

}  // namespace drovane
