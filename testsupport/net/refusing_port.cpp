#include "testsupport/net/refusing_port.h"

#include <unistd.h>

#include "testsupport/net/loopback_socket.h"

namespace drovane::testing {

RefusingPort::RefusingPort() {
  const LoopbackSocket bound = bindLoopbackSocket();
  socket_ = bound.socket;
  port_ = bound.port;
}

RefusingPort::~RefusingPort() { close(socket_); }

}  // namespace drovane::testing
