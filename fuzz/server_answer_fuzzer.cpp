// What the libcurl fetch loop makes of any bytes a server answers with: the
// input, after a first integer, is sent as the whole answer to every
// connection of one fetch, and the fetch must end, once, within the body cap.
// The answer is read by libcurl and handed to the loop's own callbacks (the
// head, the body relay with its cap and early stop, Retry-After, the failure
// and its details), the code that every batch on Linux runs.
//
// Every request goes through a proxy that is this program's loopback port
// (the proxy variables of the environment), so that a redirect to any host,
// or a CONNECT for an https one, comes back here too: no name is looked up
// and nothing leaves the machine.
//
// Checks beyond the sanitizers': the receiver is handed no more than the cap
// since the last answer began; a fetch cut at the cap handed over exactly
// the cap; a fetch that stopped early, because the receiver wanted no more,
// reports no failure.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "net/curl/curl_fetch_loop.h"

namespace {

using namespace drovane;
using namespace std::chrono_literals;

constexpr std::size_t BodyCap = 4096;
constexpr std::size_t RequestLimit = 64 * 1024;
constexpr auto FetchLimit = 10s;

void check(bool condition) {
  if (!condition) std::abort();
}

// Keeps count of the body since the last answer began, and wants no more
// once it has `stopAfter` bytes (never, for 0).
class CountingReceiver final : public BodyReceiver {
 public:
  explicit CountingReceiver(std::size_t stopAfter) : stopAfter_(stopAfter) {}

  bool receive(std::string_view bytes) override {
    received_ += bytes.size();
    check(received_ <= BodyCap);
    return stopAfter_ == 0 || received_ < stopAfter_;
  }
  void restart() override { received_ = 0; }

  std::size_t received() const { return received_; }

 private:
  std::size_t stopAfter_;
  std::size_t received_ = 0;
};

// Listens on a loopback port the system picks; sets the port.
int listenOnLoopback(std::uint16_t& port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  check(listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(listener, 16) == 0 && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  port = ntohs(address.sin_port);
  return listener;
}

struct Harness {
  int listener = -1;
  int doneSignal[2] = {-1, -1};  // a byte is written at the end of each fetch
  std::string origin;
  std::unique_ptr<CurlFetchLoop> loop;
};

Harness& harness() {
  static Harness made = [] {
    Harness harness;
    std::uint16_t port = 0;
    harness.listener = listenOnLoopback(port);
    check(pipe2(harness.doneSignal, O_CLOEXEC) == 0);
    harness.origin = "http://127.0.0.1:" + std::to_string(port);
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy"}) setenv(name, harness.origin.c_str(), 1);
    for (const char* name : {"no_proxy", "NO_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) unsetenv(name);
    FetchSettings settings;
    settings.connectTimeout = 2s;
    settings.idleTimeout = 2s;
    settings.totalTimeout = 5s;
    settings.bodyCap = BodyCap;
    settings.maxRedirects = 2;
    harness.loop = CurlFetchLoop::open(settings);
    check(harness.loop != nullptr);
    return harness;
  }();
  return made;
}

bool readable(int socket, int milliseconds) {
  pollfd watch{socket, POLLIN, 0};
  return poll(&watch, 1, milliseconds) > 0;
}

// The request's head, or as much as came within a second.
void readRequest(int socket) {
  std::string request;
  char buffer[4096];
  while (request.size() < RequestLimit && request.find("\r\n\r\n") == std::string::npos && readable(socket, 1000)) {
    const ssize_t received = recv(socket, buffer, sizeof buffer, 0);
    if (received <= 0) return;
    request.append(buffer, static_cast<std::size_t>(received));
  }
}

// Sends the answer and closes; a client that hangs up first ends the send.
void answer(int socket, std::string_view bytes) {
  const timeval limit{2, 0};
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  while (!bytes.empty()) {
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  shutdown(socket, SHUT_WR);
  close(socket);
}

// Answers every connection with the same bytes until the fetch is done.
void serveUntilDone(const Harness& made, std::string_view bytes) {
  const auto deadline = std::chrono::steady_clock::now() + FetchLimit;
  pollfd watches[2] = {{made.doneSignal[0], POLLIN, 0}, {made.listener, POLLIN, 0}};
  for (;;) {
    check(std::chrono::steady_clock::now() < deadline);
    if (poll(watches, 2, 100) <= 0) continue;
    if (watches[0].revents != 0) break;
    const int socket = accept4(made.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    readRequest(socket);
    answer(socket, bytes);
  }
  char signal = 0;
  check(read(made.doneSignal[0], &signal, 1) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  CountingReceiver receiver(static_cast<std::uint32_t>(input.takeInt()) % (BodyCap + 1));
  Harness& made = harness();
  std::promise<FetchOutcome> promise;  // set twice, it throws: a fetch ends once
  made.loop->post([&] {
    made.loop->startFetch(made.origin + "/s/x", receiver, [&](FetchOutcome outcome) {
      promise.set_value(std::move(outcome));
      check(write(made.doneSignal[1], "x", 1) == 1);
    });
  });
  serveUntilDone(made, input.rest());
  const FetchOutcome outcome = promise.get_future().get();
  if (outcome.failure == FetchFailure::BodyCapReached) check(receiver.received() == BodyCap);
  if (outcome.stoppedEarly) check(outcome.failure == FetchFailure::None);
  return 0;
}
