// The connections of one libcurl transfer, watched for incoming bytes.
// libcurl hands header lines over only once they are whole, so a server
// that drips one line slowly looks silent to the transfer's callbacks; the
// kernel's note of when each connection last received data sees every byte.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <vector>

namespace drovane {

class ConnectionWatch {
 public:
  // For CURLOPT_SOCKOPTFUNCTION and CURLOPT_CLOSESOCKETFUNCTION, with the
  // watch as their data; the second closes the socket as libcurl asks.
  static int onSocketOpened(void* watch, curl_socket_t socket, curlsocktype purpose);
  static int onSocketClosing(void* watch, curl_socket_t socket);

  // When any open connection last received a byte (when it was set up, if
  // none came yet); nothing while no connection is open.
  std::optional<std::chrono::steady_clock::time_point> lastReceived() const;

 private:
  std::vector<curl_socket_t> sockets_;  // those libcurl opened and has not closed
};

}  // namespace drovane
