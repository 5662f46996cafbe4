/*
 * Tracks the sockets libcurl opens for a transfer and asks the kernel when each last received
 * data.
 */
#include "net/curl/connection_watch.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace drovane {

int ConnectionWatch::onSocketOpened(void* watch, curl_socket_t socket, curlsocktype purpose) {
  // Only sockets of purpose CURLSOCKTYPE_IPCXN are recorded; others pass unrecorded.
  if (purpose == CURLSOCKTYPE_IPCXN) static_cast<ConnectionWatch*>(watch)->sockets_.push_back(socket);
  return CURL_SOCKOPT_OK;
}

int ConnectionWatch::onSocketClosing(void* watch, curl_socket_t socket) {
  std::erase(static_cast<ConnectionWatch*>(watch)->sockets_, socket);
  // Closes the socket itself, since libcurl hands the close over, and returns close's result.
  return close(socket);
}

std::optional<std::chrono::steady_clock::time_point> ConnectionWatch::lastReceived() const {
  const auto now = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> latest;
  for (const curl_socket_t socket : sockets_) {
    tcp_info info{};
    socklen_t length = sizeof info;
    // A socket whose TCP_INFO cannot be read is left out.
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) continue;
    // tcpi_last_data_recv counts milliseconds back from now.
    const auto received = now - std::chrono::milliseconds(info.tcpi_last_data_recv);
    latest = std::max(latest.value_or(received), received);
  }
  return latest;
}

}  // namespace drovane
