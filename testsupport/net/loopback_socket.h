// A TCP socket bound to a free port on 127.0.0.1, for test ports that
// refuse or never answer.
#pragma once

namespace drovane::testing {

struct LoopbackSocket {
  int socket;  // -1 when none could be made
  int port;    // 0 when it could not be bound
};

LoopbackSocket bindLoopbackSocket();

}  // namespace drovane::testing
