// A loopback server for many clients at once: it takes every connection as
// it comes, reads its request, and answers it a fixed delay after the
// request's head arrived, with 200 and the request's target as the body,
// then closes. One thread serves every connection (a poll loop), so a test
// can hold a thousand fetches in flight without a thread each on either
// side. Requests are read up to 8 KiB; a longer one is dropped. It stops at
// once when destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace drovane::testing {

class DelayedAnswerServer {
 public:
  // Throws std::runtime_error when it cannot listen.
  explicit DelayedAnswerServer(std::chrono::milliseconds delay);
  ~DelayedAnswerServer();
  DelayedAnswerServer(const DelayedAnswerServer&) = delete;
  DelayedAnswerServer& operator=(const DelayedAnswerServer&) = delete;

  // "http://127.0.0.1:PORT", without a slash.
  std::string origin() const;
  // How many answers went out whole.
  int answered() const { return answered_.load(); }

 private:
  struct Connection;
  void serve();

  const std::chrono::milliseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace drovane::testing
