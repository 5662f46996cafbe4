// A loopback port that takes connections but never answers: it listens and
// never accepts, so the system completes each connection and holds what the
// client sends, and no byte ever comes back.
#pragma once

namespace drovane::testing {

class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int port() const { return port_; }  // 0 when the port could not be set up

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace drovane::testing
