#include "testsupport/net/silent_port.h"

#include <sys/socket.h>
#include <unistd.h>

#include "testsupport/net/loopback_socket.h"

namespace drovane::testing {

SilentPort::SilentPort() {
  const LoopbackSocket bound = bindLoopbackSocket();
  socket_ = bound.socket;
  port_ = listen(socket_, 8) == 0 ? bound.port : 0;
}

SilentPort::~SilentPort() { close(socket_); }

}  // namespace drovane::testing
