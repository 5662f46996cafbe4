/*
 * Runs a loopback HTTP test server on one background thread, which accepts connections one at a
 * time, or in a gathered batch after the first, reads one request from each and runs that
 * connection's script of send, pause, wait-for-read, close and reset steps. TLS, when configured,
 * wraps each accepted socket through OpenSSL before the request is read. The constructor binds the
 * listener and loads TLS before starting the thread, and the destructor sets stopping_ and joins
 * before closing the listener. The recorded requests are shared with the test's thread under
 * requestsMutex_, and the counters are atomics.
 */
#include "testsupport/net/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace drovane::testing {
namespace {

using Clock = std::chrono::steady_clock;
// Every wait polls or sleeps in slices of Tick, so a set stopping_ is noticed within about one
// slice.
constexpr std::chrono::milliseconds Tick{20};
constexpr std::chrono::milliseconds DrainLimit{1'000};

// The errno text is appended, so this must follow the failing system call directly.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("RawHttpServer: " + what + ": " + std::strerror(errno));
}

// Splits milliseconds into seconds and microseconds: 1500 ms gives tv_sec 1 and tv_usec 500000.
void setTimeout(int socket, int option, std::chrono::milliseconds timeout) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  setsockopt(socket, SOL_SOCKET, option, &value, sizeof value);
}

// In host byte order; htonl below turns it into network order.
constexpr in_addr_t OtherIpv4Loopback = 0x7F000002;  // 127.0.0.2

// Bound to a loopback address on a port the system picks.
int listenOnLoopback(bool ipv6, bool otherIpv4) {
  const int listener = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) fail("socket");
  const int on = 1;
  // Lets a restarted test bind again at once despite connections in TIME_WAIT.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_storage address{};
  socklen_t length = 0;
  if (ipv6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_loopback;
    length = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(otherIpv4 ? OtherIpv4Loopback : INADDR_LOOPBACK);
    length = sizeof v4;
  }
  // Port 0 in the address lets the system pick, and boundPort reads the choice back. On failure
  // the socket is closed before throwing.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 16) != 0) {
    close(listener);
    fail("bind/listen");
  }
  return listener;
}

std::uint16_t portOf(const sockaddr_storage& address) {
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                             : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

std::uint16_t boundPort(int listener) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  return portOf(address);
}

// Statuses not listed get a placeholder reason: 418 gives "HTTP/1.0 418 Answer".
std::string_view reasonFor(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Answer";
  }
}

// Bytes sent on socket that its peer has not acknowledged yet.
int unacknowledged(int socket) {
  int bytes = 0;
  // A failed ioctl counts as nothing pending, leaving readByClient to the /proc check alone.
  return ioctl(socket, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
}

// The hex number after the colon of a /proc/net/tcp field: the port of an
// address, or the receive queue of "tx_queue:rx_queue".
unsigned long hexAfterColon(const std::string& field) {
  // For "0100007F:1F90" this gives 0x1F90, port 8080; for a queues field "00000000:0000002A" it
  // gives 42 unread bytes.
  return std::stoul(field.substr(field.find(':') + 1), nullptr, 16);
}

// Bytes the client has received on the connection but not read yet. Its
// socket is on this machine (the server listens on loopback only), where
// /proc/net/tcp and tcp6 show every socket's queues: the line whose local
// port is the client's and whose remote port is the server's. A client that
// has closed the connection has nothing left to read.
unsigned long unreadByClient(int socket) {
  sockaddr_storage own{}, peer{};
  socklen_t ownLength = sizeof own, peerLength = sizeof peer;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 ||
      getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    return 0;
  }
  // The client's socket may be in either table, and the first matching line wins.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream lines(table);
    std::string line, slot, local, remote, state, queues;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      fields >> slot >> local >> remote >> state >> queues;
      // Only ports are compared: the client's local port is the server's peer port and its remote
      // port is the server's own.
      if (hexAfterColon(local) == portOf(peer) && hexAfterColon(remote) == portOf(own)) return hexAfterColon(queues);
    }
  }
  return 0;
}

// One accepted connection, plain or wrapped in TLS.
class Connection {
 public:
  // Owns both the socket and the SSL object; the destructor frees them.
  Connection(int socket, SSL* ssl) : socket_(socket), ssl_(ssl) {}
  ~Connection() {
    if (ssl_ != nullptr) SSL_free(ssl_);
    close(socket_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  long receive(char* buffer, std::size_t size) {
    if (ssl_ != nullptr) return SSL_read(ssl_, buffer, static_cast<int>(size));
    return recv(socket_, buffer, size, 0);
  }

  bool sendAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const long sent = ssl_ != nullptr ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                                        : send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      // Zero or less means the peer is gone or SO_SNDTIMEO passed; the caller then abandons the
      // script.
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // FIN after close_notify; what the client still sends is read and dropped
  // for a moment, since closing on unread bytes would send a reset instead.
  void closeOrderly() {
    if (ssl_ != nullptr) SSL_shutdown(ssl_);
    shutdown(socket_, SHUT_WR);
    const Clock::time_point deadline = Clock::now() + DrainLimit;
    char scrap[4096];
    pollfd watch{socket_, POLLIN, 0};
    // Drains until the deadline, a poll error, or a recv of zero or less, meaning the client has
    // closed too.
    while (Clock::now() < deadline && poll(&watch, 1, static_cast<int>(Tick.count())) >= 0) {
      if ((watch.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && recv(socket_, scrap, sizeof scrap, 0) <= 0) break;
    }
  }

  // True only when the server's send queue holds nothing unacknowledged and the client's receive
  // queue holds nothing unread.
  bool readByClient() const { return unacknowledged(socket_) == 0 && unreadByClient(socket_) == 0; }

  void reset() {
    // Linger on with zero time makes the destructor's close send RST instead of FIN, so reset
    // relies on the Connection being destroyed next.
    const linger abortive{1, 0};
    setsockopt(socket_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  }

 private:
  int socket_;
  SSL* ssl_;
};

// The request up to and including its blank line, at most limit bytes.
std::string readRequest(Connection& connection, std::size_t limit) {
  std::string request;
  char buffer[4096];
  // Stops at the limit, at the blank line, or when receive returns zero or less (end of stream,
  // error or SO_RCVTIMEO).
  while (request.size() < limit && request.find("\r\n\r\n") == std::string::npos) {
    // Keeps the total within limit: with limit 65536 and 63000 bytes held, at most 2536 more are
    // asked for.
    const long received = connection.receive(buffer, std::min(sizeof buffer, limit - request.size()));
    if (received <= 0) break;
    request.append(buffer, static_cast<std::size_t>(received));
  }
  return request;
}

// Blocks SIGPIPE only on the calling thread, which is the server thread.
void blockBrokenPipeSignals() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

}  // namespace

class RawHttpServer::Tls {
 public:
  // Frees the context before throwing, since the destructor never runs for a failed constructor.
  explicit Tls(const TlsIdentity& identity) : context_(SSL_CTX_new(TLS_server_method())) {
    if (context_ == nullptr ||
        SSL_CTX_use_certificate_chain_file(context_, identity.certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, identity.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      SSL_CTX_free(context_);
      throw std::runtime_error("RawHttpServer: cannot load " + identity.certificateFile);
    }
  }
  ~Tls() { SSL_CTX_free(context_); }
  Tls(const Tls&) = delete;
  Tls& operator=(const Tls&) = delete;

  // The TLS side of an accepted socket, or nullptr when the handshake fails.
  SSL* handshake(int socket) {
    SSL* ssl = SSL_new(context_);
    if (ssl != nullptr && SSL_set_fd(ssl, socket) == 1 && SSL_accept(ssl) == 1) return ssl;
    SSL_free(ssl);
    // Clears the thread's OpenSSL error queue so a failed handshake leaves no stale error for
    // later calls.
    ERR_clear_error();
    return nullptr;
  }

 private:
  SSL_CTX* context_;
};

std::string rawAnswer(int status, const std::vector<std::string>& headers, std::string_view body) {
  std::string answer = "HTTP/1.0 " + std::to_string(status) + " " + std::string(reasonFor(status)) + "\r\n";
  for (const std::string& header : headers) answer += header + "\r\n";
  answer += "\r\n";
  answer += body;
  return answer;
}

std::string okAnswer() { return rawAnswer(200, {"Content-Length: 2"}, "ok"); }

Script replyOk(const std::vector<std::string>& headers) { return replyWith(rawAnswer(200, headers, "ok")); }

Script redirectTo(const std::string& location, const std::vector<std::string>& moreHeaders) {
  // Length 5 matches the body "moved".
  std::vector<std::string> headers{"Location: " + location, "Content-Length: 5"};
  headers.insert(headers.end(), moreHeaders.begin(), moreHeaders.end());
  return replyWith(rawAnswer(302, headers, "moved"));
}

// Ten bytes with pieceSize 4 give pieces of 4, 4 and 2 bytes, each followed by a pause.
Script dripped(std::string_view bytes, std::size_t pieceSize, std::chrono::milliseconds pause) {
  Script script;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    script.push_back(sendBytes(std::string(bytes.substr(at, pieceSize))));
    script.push_back(pauseFor(pause));
  }
  return script;
}

// The responder ignores the request and returns the index-th script; the connection limit equals
// the script count, so index stays in range.
RawHttpServer::RawHttpServer(std::vector<Script> scripts, ServerOptions options)
    : RawHttpServer(
          scripts.size(), [scripts](std::size_t index, const std::string&) { return scripts[index]; },
          std::move(options)) {}

// options_ is initialised before listener_ and port_, which read it and the listener in
// declaration order.
RawHttpServer::RawHttpServer(std::size_t connections, Responder responder, ServerOptions options)
    : options_(std::move(options)),
      connectionLimit_(connections),
      responder_(std::move(responder)),
      listener_(listenOnLoopback(options_.ipv6, options_.otherIpv4Loopback)),
      port_(boundPort(listener_)) {
  // The thread has not started yet, so closing the listener is all the cleanup a failed TLS load
  // needs.
  try {
    if (options_.tls) tls_ = std::make_unique<Tls>(*options_.tls);
  } catch (...) {
    close(listener_);
    throw;
  }
  // Started last so that serve sees every member fully built.
  thread_ = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
  // Set before joining, since every loop of the thread checks it between Ticks.
  stopping_ = true;
  thread_.join();
  // Closed only after the join, because the thread polls and accepts on it.
  close(listener_);
}

std::string RawHttpServer::origin() const {
  const std::string host = options_.ipv6 ? "[::1]" : options_.otherIpv4Loopback ? "127.0.0.2" : "127.0.0.1";
  return std::string(options_.tls ? "https" : "http") + "://" + host + ":" + std::to_string(port_);
}

std::vector<std::string> RawHttpServer::requests() const {
  std::lock_guard lock(requestsMutex_);
  return requests_;
}

std::optional<int> RawHttpServer::acceptNext(Clock::time_point deadline) {
  pollfd watch{listener_, POLLIN, 0};
  // A failed accept is retried until the deadline or stopping_.
  while (!stopping_ && Clock::now() < deadline) {
    if (poll(&watch, 1, static_cast<int>(Tick.count())) > 0) {
      const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket >= 0) return socket;
    }
  }
  return std::nullopt;
}

std::vector<int> RawHttpServer::acceptGathered(std::size_t count) {
  // One deadline covers both accepting the batch and waiting for its first bytes.
  const Clock::time_point deadline = Clock::now() + options_.receiveTimeout;
  std::vector<int> sockets;
  while (sockets.size() < count) {
    const std::optional<int> socket = acceptNext(deadline);
    if (!socket) break;
    sockets.push_back(*socket);
  }
  // Bytes stay readable until read, so each poll sees every socket that spoke.
  std::vector<pollfd> watches;
  for (const int socket : sockets) watches.push_back({socket, POLLIN, 0});
  // Any revents counts, so a hang-up or error also counts as having spoken.
  const auto allSpoke = [&] {
    return std::all_of(watches.begin(), watches.end(), [](const pollfd& watch) { return watch.revents != 0; });
  };
  while (!stopping_ && Clock::now() < deadline) {
    // Every call refills revents; since unread bytes stay readable, a socket that spoke reports
    // again each time.
    if (poll(watches.data(), watches.size(), static_cast<int>(Tick.count())) > 0 && allSpoke()) break;
  }
  return sockets;
}

void RawHttpServer::serve() {
  blockBrokenPipeSignals();
  for (std::size_t index = 0; index < connectionLimit_ && !stopping_;) {
    std::vector<int> sockets;
    // The first connection is always accepted alone, with no deadline.
    if (index > 0 && options_.gatherLaterConnections) {
      sockets = acceptGathered(connectionLimit_ - index);
    } else if (const std::optional<int> socket = acceptNext(Clock::time_point::max())) {
      sockets.push_back(*socket);
    }
    // No socket means stopping or a gather that found none in time; serve then ends and accepts
    // nothing more.
    if (sockets.empty()) return;
    for (const int socket : sockets) {
      // Counted before the handshake, so failed handshakes are included.
      ++connections_;
      serveConnection(socket, index++);
    }
  }
}

void RawHttpServer::serveConnection(int socket, std::size_t index) {
  setTimeout(socket, SO_RCVTIMEO, options_.receiveTimeout);
  setTimeout(socket, SO_SNDTIMEO, options_.receiveTimeout);
  SSL* ssl = tls_ ? tls_->handshake(socket) : nullptr;
  // Built before the TLS check so that every return below closes the socket.
  Connection connection(socket, ssl);
  if (tls_ && ssl == nullptr) return;
  if (ssl != nullptr && SSL_session_reused(ssl) == 1) ++resumedHandshakes_;
  const std::string request = readRequest(connection, options_.requestLimit);
  // The connection still counts in connections_ but adds no request.
  if (request.empty()) return;  // the client left, or timed out, without a word
  {
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(request);
  }
  // The responder runs here, on the server thread.
  for (const Step& step : responder_(index, request)) {
    switch (step.kind) {
      case Step::Kind::Send:
        for (std::size_t i = 0; i < step.times; ++i) {
          // Checked before each repeat, so even a huge sendRepeated ends soon after destruction
          // starts.
          if (stopping_ || !connection.sendAll(step.bytes)) return;
        }
        break;
      case Step::Kind::Pause:
        // Sleeps in Tick slices, the last one shortened to the time left.
        for (Clock::time_point end = Clock::now() + step.pause; !stopping_ && Clock::now() < end;) {
          std::this_thread::sleep_for(std::min<Clock::duration>(Tick, end - Clock::now()));
        }
        break;
      case Step::Kind::AwaitRead:
        while (!stopping_ && !connection.readByClient()) std::this_thread::sleep_for(Tick);
        break;
      case Step::Kind::Close:
        connection.closeOrderly();
        return;
      case Step::Kind::Reset:
        // Returning destroys the Connection, whose close now sends the reset.
        connection.reset();
        return;
    }
  }
  // A script that ends without Close or Reset closes in the orderly way.
  connection.closeOrderly();
}

}  // namespace drovane::testing
