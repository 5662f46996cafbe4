#include "testsupport/refusing_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace drovane::testing {

RefusingPort::RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { close(socket_); }

}  // namespace drovane::testing
