#include "testsupport/net/loopback_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace drovane::testing {

LoopbackSocket bindLoopbackSocket() {
  // Not inherited by the programs a test starts, which would hold it open.
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return {socket, 0};
  }
  return {socket, ntohs(address.sin_port)};
}

}  // namespace drovane::testing
