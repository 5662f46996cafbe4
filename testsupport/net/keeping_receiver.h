// A body receiver for tests: keeps what it is given, and wants no more once
// it holds `enough` bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/body_receiver.h"

namespace drovane::testing {

class KeepingReceiver : public BodyReceiver {
 public:
  explicit KeepingReceiver(std::size_t enough) : enough_(enough) {}
  bool receive(std::string_view bytes) override {
    body += bytes;
    return body.size() < enough_;
  }
  void restart() override {
    body.clear();
    ++restarts;
  }

  std::string body;
  int restarts = 0;

 private:
  std::size_t enough_;
};

}  // namespace drovane::testing
