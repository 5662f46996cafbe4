/*
 * Runs a loopback HTTP server on one thread that answers each request a fixed delay after its head
 * arrived, with the request target as the body, and then closes the connection. serve works in
 * rounds: it sends the answers that have come due, then polls the listener and every connection
 * for at most Tick, less when an answer falls due sooner, reads whatever is ready, and accepts
 * every waiting connection. The destructor sets stopping_ and joins; serve checks that flag once
 * per round. answered_ counts the answers sent in full.
 */
#include "testsupport/net/delayed_answer_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "testsupport/net/loopback_socket.h"

namespace drovane::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the server looks whether it is to stop.
constexpr milliseconds Tick{20};
// A connection whose received bytes grow past this is dropped unanswered, even if its head is
// already in.
constexpr std::size_t RequestLimit = 8 * 1024;

// The target of "GET /path HTTP/1.0": between the first two spaces.
std::string targetOf(const std::string& request) {
  // "GET /a?b HTTP/1.0" gives "/a?b"; text with no space gives an empty target.
  const std::size_t start = request.find(' ');
  if (start == std::string::npos) return {};
  const std::size_t end = request.find(' ', start + 1);
  return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

std::string answerFor(const std::string& request) {
  const std::string body = targetOf(request);
  // HTTP/1.0 with the socket closed after sending, so the client sees the answer end.
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool sendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return rather than SIGPIPE; the loop
    // resends whatever a partial send left.
    const ssize_t now = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (now <= 0) return false;
    sent += static_cast<std::size_t>(now);
  }
  return true;
}

}  // namespace

struct DelayedAnswerServer::Connection {
  int socket;
  std::string request;
  std::optional<Clock::time_point> answerAt;  // once the request's head is in

  // false once the connection is to be dropped.
  bool read(milliseconds delay) {
    char buffer[4096];
    const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(got));
    // The delay counts from the read that completes the head. After that the socket is polled for
    // no events, yet a hang-up or error still wakes it, and then this read gets 0 and the
    // connection is dropped unanswered.
    if (!answerAt && request.find("\r\n\r\n") != std::string::npos) answerAt = Clock::now() + delay;
    return request.size() <= RequestLimit;
  }
};

DelayedAnswerServer::DelayedAnswerServer(milliseconds delay) : delay_(delay) {
  const LoopbackSocket bound = bindLoopbackSocket();
  listener_ = bound.socket;
  port_ = bound.port;
  // A port of 0 counts as a failed bind; non-blocking, so the accept loop ends once no connection
  // is waiting.
  if (port_ == 0 || listen(listener_, 4096) != 0 || fcntl(listener_, F_SETFL, O_NONBLOCK) != 0) {
    close(listener_);
    throw std::runtime_error("DelayedAnswerServer: cannot listen");
  }
  thread_ = std::thread(&DelayedAnswerServer::serve, this);
}

DelayedAnswerServer::~DelayedAnswerServer() {
  stopping_ = true;
  thread_.join();
  close(listener_);
}

std::string DelayedAnswerServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void DelayedAnswerServer::serve() {
  std::vector<Connection> connections;
  std::vector<pollfd> watched;
  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    milliseconds wait = Tick;
    std::erase_if(connections, [&](const Connection& connection) {
      // An answer is sent only once it is due; the socket is closed whether or not the send
      // succeeded.
      if (!connection.answerAt || *connection.answerAt > now) return false;
      if (sendAll(connection.socket, answerFor(connection.request))) ++answered_;
      close(connection.socket);
      return true;
    });
    // watched[0] is the listener, and watched[i] belongs to connections[i - 1].
    watched.assign(1, pollfd{listener_, POLLIN, 0});
    for (const Connection& connection : connections) {
      watched.push_back(pollfd{connection.socket, static_cast<short>(connection.answerAt ? 0 : POLLIN), 0});
      if (connection.answerAt) {
        // Rounded up so poll does not wake just before the answer is due: 7.3 ms left gives 8 ms.
        wait = std::min(wait, std::chrono::ceil<milliseconds>(*connection.answerAt - now));
      }
    }
    poll(watched.data(), watched.size(), static_cast<int>(std::max(wait, milliseconds(0)).count()));
    // Walks backwards so that erasing connections[i - 1] does not shift entries still to be
    // checked.
    for (std::size_t i = watched.size() - 1; i > 0; --i) {
      if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      if (connections[i - 1].read(delay_)) continue;
      close(connections[i - 1].socket);
      connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
    while (true) {
      const int accepted = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted < 0) break;
      connections.push_back(Connection{accepted, {}, std::nullopt});
    }
  }
  // Connections still waiting for their answer when the server stops are closed unanswered.
  for (const Connection& connection : connections) close(connection.socket);
}

}  // namespace drovane::testing
