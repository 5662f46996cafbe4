// A loopback port that refuses every connection: bound but not listening.
// Holding it keeps the system from handing the port to anyone else meanwhile.
#pragma once

namespace drovane::testing {

class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace drovane::testing
