// A loopback server for wire-level tests of HTTP clients. It records the
// raw bytes of every request and answers with scripted raw bytes, so a test
// can check the exact request a client sends and can answer with anything:
// odd headers, a body cut short, bytes dripped slowly, a reset connection.
//
// On each accepted connection the server reads one request (up to its blank
// line), records it, then runs a script: the next of a fixed list, or the
// one a responder makes from the request.
// Connections are served one after another on the server's own thread.
// Everything is bounded: the server accepts at most as many connections as
// it has scripts, waits for request bytes at most `receiveTimeout`, and
// stops at once when destroyed. It waits for its connections as long as it
// lives, however slowly a client starts (a program under Wine on a loaded
// machine may take many seconds): the test that owns it ends its life, and
// the test's own time limit bounds a client that never comes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testsupport/net/test_certificates.h"

namespace drovane::testing {

struct Step {
  enum class Kind { Send, Pause, AwaitRead, Close, Reset };
  Kind kind = Kind::Send;
  std::string bytes;                   // Send
  std::chrono::milliseconds pause{0};  // Pause
  std::size_t times = 1;               // Send: how often the bytes go out in a row
};

inline Step sendBytes(std::string bytes) { return Step{Step::Kind::Send, std::move(bytes), {}}; }
// The same bytes sent `times` times, without holding them more than once:
// a body far larger than memory, cut short only by a client that hangs up.
inline Step sendRepeated(std::string bytes, std::size_t times) {
  return Step{Step::Kind::Send, std::move(bytes), {}, times};
}
inline Step pauseFor(std::chrono::milliseconds pause) { return Step{Step::Kind::Pause, {}, pause}; }
// Holds the script until the client has read every byte sent so far, so
// that what follows reaches it apart from them, however loaded the machine:
// a value split in two parts, a reset after the last byte.
inline Step awaitClientRead() { return Step{Step::Kind::AwaitRead, {}, {}}; }
// An orderly close (FIN) now, skipping any later steps. A script that runs
// out of steps closes this way too.
inline Step closeConnection() { return Step{Step::Kind::Close, {}, {}}; }
// An abortive close (RST): the client sees a connection reset.
inline Step resetConnection() { return Step{Step::Kind::Reset, {}, {}}; }

// What the server does on one connection after it has read the request.
using Script = std::vector<Step>;

// Makes the script for the index-th connection (from 0) from its request.
// Runs on the server's thread.
using Responder = std::function<Script(std::size_t index, const std::string& request)>;

// "HTTP/1.0 <status> <reason>\r\n" + each header line + "\r\n" + body. No
// header is added: a test that wants Content-Length names it.
std::string rawAnswer(int status, const std::vector<std::string>& headers, std::string_view body);

// A script that sends one whole raw answer and closes.
inline Script replyWith(std::string raw) { return Script{sendBytes(std::move(raw))}; }

// A 200 answer with the body "ok" and its length announced.
std::string okAnswer();

// A script answering 200 with the body "ok" and exactly the given headers.
Script replyOk(const std::vector<std::string>& headers = {});

// A script answering 302 to location (body "moved", its length announced),
// with moreHeaders after the Location line.
Script redirectTo(const std::string& location, const std::vector<std::string>& moreHeaders = {});

// A script that sends bytes in pieces of pieceSize with a pause after each.
Script dripped(std::string_view bytes, std::size_t pieceSize, std::chrono::milliseconds pause);

struct ServerOptions {
  std::optional<TlsIdentity> tls;  // serve TLS with this certificate
  bool ipv6 = false;               // listen on [::1] instead of 127.0.0.1
  // Listen on 127.0.0.2 instead: still loopback, but no name HTTP clients
  // trust as this machine's own (libcurl treats plain http to 127.0.0.1 and
  // localhost as secure and sends Secure cookies there).
  bool otherIpv4Loopback = false;
  // After the first connection, accept the rest and serve none of them until
  // each has sent its first bytes (or the receive timeout passes): what the
  // clients sent then cannot depend on how the server answered the others.
  bool gatherLaterConnections = false;
  std::chrono::milliseconds receiveTimeout{5'000};
  std::size_t requestLimit = 64 * 1024;  // bytes recorded per request
};

class RawHttpServer {
 public:
  // Serves one connection per script, in order. Throws std::runtime_error
  // when it cannot listen or load its certificate.
  explicit RawHttpServer(std::vector<Script> scripts, ServerOptions options = {});
  // Serves at most `connections` connections, each as responder says.
  RawHttpServer(std::size_t connections, Responder responder, ServerOptions options = {});
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" (https, [::1], 127.0.0.2 as configured),
  // without a slash.
  std::string origin() const;
  // The raw bytes of each request received so far, in order. A connection
  // on which no byte arrived is counted but brings no request.
  std::vector<std::string> requests() const;
  // How many connections were accepted, handshake failures included.
  int connections() const { return connections_.load(); }
  // How many TLS handshakes resumed an earlier session instead of a full one.
  int resumedHandshakes() const { return resumedHandshakes_.load(); }

 private:
  class Tls;
  void serve();
  void serveConnection(int socket, std::size_t index);
  std::optional<int> acceptNext(std::chrono::steady_clock::time_point deadline);
  std::vector<int> acceptGathered(std::size_t count);

  ServerOptions options_;
  std::size_t connectionLimit_;
  Responder responder_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::unique_ptr<Tls> tls_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> resumedHandshakes_{0};
  mutable std::mutex requestsMutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace drovane::testing
