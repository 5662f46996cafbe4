// drovane-simulator: a stand-in for the share service's web server, so that
// tests and the demo convert links with no internet. It listens on loopback
// only, over HTTPS with --tls, prints its base URL as the first line on
// standard output, and stops cleanly on SIGINT or SIGTERM.
#include <pthread.h>
#include <sys/socket.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "simulator/made_up_shares.h"
#include "simulator/share_pages.h"

namespace {

using drovane::simulator::Filler;
using drovane::simulator::SharePage;

constexpr const char* Loopback = "127.0.0.1";
// Each answer holds a thread for the whole --delay-ms, so the pool must be
// larger than the number of requests a client keeps in flight (drovane-cli
// runs up to -j at once). cpp-httplib's default follows the core count,
// which on a small machine is 8, and would let delays queue up behind it.
constexpr std::size_t ServerThreads = 64;
// cpp-httplib listens with a queue of 5 connections waiting to be accepted,
// which overflows when a batch keeps 8 or more in flight on a busy machine;
// every connection dropped there waits a second or more for TCP to try
// again. Listening once more on the bound socket makes the queue longer.
constexpr int ListenBacklog = 256;

// A paced answer goes out in writes of this size.
constexpr std::size_t PacedWrite = 16 * 1024;

// How often a held answer looks for its release file, and the longest it is
// held when the file never comes (a test that failed before making it).
constexpr std::chrono::milliseconds HoldPoll{10};
constexpr std::chrono::seconds HoldLimit{120};

// Set once the simulator is asked to end. Every wait of an answer (a delay,
// a hold, the pace of a slow page) waits on it, so that the server's threads
// are free at once and the simulator ends within moments of the signal in
// any mode, instead of when the slowest answer is done.
class Ending {
 public:
  void begin() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    begun_.notify_all();
  }

  // Waits until the time comes; false, at once, when the simulator is ending.
  bool waitUntil(std::chrono::steady_clock::time_point time) {
    std::unique_lock lock(mutex_);
    return !begun_.wait_until(lock, time, [this] { return ending_; });
  }

  bool waitFor(std::chrono::steady_clock::duration span) { return waitUntil(std::chrono::steady_clock::now() + span); }

 private:
  std::mutex mutex_;
  std::condition_variable begun_;
  bool ending_ = false;
};

struct Settings {
  int port = 0;
  int delayMs = 0;
  std::size_t pageBytes = 0;
  // The first failTimes requests for each link are answered with failStatus
  // (and Retry-After: retryAfter, unless it is empty), as a busy service does.
  bool markersFirst = false;
  bool markersMiddle = false;
  std::size_t bytesPerSecond = 0;  // 0: as fast as the connection takes them
  int failTimes = 0;
  int failStatus = 503;
  std::string retryAfter;
  std::vector<std::string> tls;  // empty, or the certificate and key files (PEM)
  // Each answer waits until this file exists: a test holds the answers for
  // exactly as long as it needs a conversion to be on its way.
  std::string holdUntil;
  // Where the most answers in the making at once is written on exit.
  std::string inFlightFile;
  // Links to shares it does not know are answered with made-up shares
  // (made_up_shares.h) instead of the not-found page.
  bool everyShare = false;
};

// Counts the answers in the making, from the request to the start of the
// page, and keeps the most there were at once.
class InFlightCount {
 public:
  class Scope {
   public:
    explicit Scope(InFlightCount& count) : count_(count) {
      const int now = ++count_.now_;
      int most = count_.most_.load();
      while (now > most && !count_.most_.compare_exchange_weak(most, now)) {
      }
    }
    ~Scope() { --count_.now_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    InFlightCount& count_;
  };

  int most() const { return most_.load(); }

 private:
  std::atomic<int> now_{0};
  std::atomic<int> most_{0};
};

void holdUntilFileExists(const std::string& path, Ending& ending) {
  const auto deadline = std::chrono::steady_clock::now() + HoldLimit;
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    if (!ending.waitFor(HoldPoll)) return;
  }
}

// Counts the requests for each link, to fail the first ones. Each link
// counts apart, so that the answers do not depend on the order in which
// parallel requests arrive.
class FailureCounter {
 public:
  explicit FailureCounter(int failTimes) : failTimes_(failTimes) {}

  bool failsNext(const std::string& link) {
    if (failTimes_ == 0) return false;
    std::lock_guard lock(mutex_);
    return ++requests_[link] <= failTimes_;
  }

 private:
  const int failTimes_;
  std::mutex mutex_;
  std::map<std::string, int> requests_;
};

// How fast a page goes out: bytesPerSecond 0 is as fast as the connection
// takes it. A paced page is cut off when the simulator ends.
struct Pace {
  std::size_t bytesPerSecond = 0;
  Ending* ending = nullptr;  // needed when bytesPerSecond is set
};

// Sends the page, no faster than the pace asks: each write waits until the
// bytes before it are due, as over a network of that speed.
void writePage(httplib::Response& response, SharePage page, Pace pace = {}) {
  const std::size_t size = page.size();
  const auto start = std::chrono::steady_clock::now();
  response.set_content_provider(
      size, "text/html; charset=gbk",
      [page = std::move(page), pace, start](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (pace.bytesPerSecond > 0) {
          length = std::min(length, PacedWrite);
          const auto due = start + std::chrono::microseconds(offset * 1'000'000 / pace.bytesPerSecond);
          if (!pace.ending->waitUntil(due)) return false;
        }
        for (std::string_view run : {std::string_view(page.head), page.filler, std::string_view(page.tail)}) {
          if (offset < run.size()) return sink.write(run.data() + offset, std::min(length, run.size() - offset));
          offset -= run.size();
        }
        return false;
      });
}

drovane::simulator::MarkersAt markersAt(const Settings& settings) {
  using drovane::simulator::MarkersAt;
  if (settings.markersMiddle) return MarkersAt::Middle;
  return settings.markersFirst ? MarkersAt::Start : MarkersAt::End;
}

struct Answering {
  const Settings& settings;
  const Filler& filler;
  FailureCounter failures;
  InFlightCount inFlight;
  Ending ending;

  void answer(const httplib::Request& request, httplib::Response& response, SharePage page) {
    const InFlightCount::Scope counted(inFlight);
    ending.waitFor(std::chrono::milliseconds(settings.delayMs));
    if (!settings.holdUntil.empty()) holdUntilFileExists(settings.holdUntil, ending);
    if (failures.failsNext(request.target)) {
      page = drovane::simulator::notFoundPage();
      page.status = settings.failStatus;
      if (!settings.retryAfter.empty()) response.set_header("Retry-After", settings.retryAfter);
    }
    response.status = page.status;
    writePage(response, std::move(page), {settings.bytesPerSecond, &ending});
  }
};

// The page of a share the simulator knows, else of a made-up one when there
// is one, else the not-found page.
template <typename MakePage>
drovane::simulator::SharePage sharePage(const drovane::simulator::SampleShare* known,
                                        const std::optional<drovane::simulator::MadeUpShare>& madeUp,
                                        MakePage makePage) {
  if (known) return makePage(*known);
  if (madeUp) return makePage(madeUp->view());
  return drovane::simulator::notFoundPage();
}

void addRoutes(httplib::Server& server, Answering& answering) {
  using namespace drovane::simulator;
  const std::size_t pageBytes = answering.settings.pageBytes;
  const Filler& filler = answering.filler;
  const bool everyShare = answering.settings.everyShare;
  server.Get(R"(/s/([^/]*))", [&, pageBytes, everyShare](const httplib::Request& request, httplib::Response& response) {
    const std::string code = request.matches[1].str();
    answering.answer(request, response,
                     sharePage(findShareByCode(code), everyShare ? shareForCode(code) : std::nullopt,
                               [&](const SampleShare& share) {
                                 return shortLinkPage(share, pageBytes, filler, markersAt(answering.settings));
                               }));
  });
  server.Get("/share/link", [&, pageBytes, everyShare](const httplib::Request& request, httplib::Response& response) {
    const std::string id = request.get_param_value("shareid");
    const std::string key = request.get_param_value("uk");
    answering.answer(request, response,
                     sharePage(findShareByIdAndKey(id, key), everyShare ? shareForIdAndKey(id, key) : std::nullopt,
                               [&](const SampleShare& share) {
                                 return longLinkPage(share, pageBytes, filler, markersAt(answering.settings));
                               }));
  });
  // Every other path, and any request the server itself refuses, gets the
  // not-found page's body under the status already chosen.
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    writePage(response, notFoundPage());
  });
}

// The port the server is bound to, or -1. The listening socket is taken from
// the socket-options hook, the only place cpp-httplib shows it, and given the
// longer queue: listening again on a bound socket only changes its backlog.
int bindLoopback(httplib::Server& server, int wantedPort) {
  int listeningSocket = -1;
  server.set_socket_options([&listeningSocket](socket_t sock) {
    httplib::default_socket_options(sock);
    listeningSocket = sock;
  });
  const int port = wantedPort == 0 ? server.bind_to_any_port(Loopback)
                                   : (server.bind_to_port(Loopback, wantedPort) ? wantedPort : -1);
  if (port > 0 && listeningSocket >= 0) ::listen(listeningSocket, ListenBacklog);
  return port;
}

int parseSettings(int argc, char** argv, Settings& settings) {
  CLI::App app{"Serves share pages on 127.0.0.1 for tests and demos; prints its base URL on the first line."};
  app.add_option("--port", settings.port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--delay-ms", settings.delayMs, "wait this long before each answer")->check(CLI::Range(0, 60000));
  app.add_option("--page-bytes", settings.pageBytes, "pad each share page with filler text to this size")
      ->check(CLI::Range(std::size_t{0}, std::size_t{512} << 20));
  app.add_option("--fail-times", settings.failTimes, "answer the first N requests for each link with --fail-status")
      ->check(CLI::Range(0, 1000000));
  app.add_option("--fail-status", settings.failStatus, "the status of those answers (default 503)")
      ->check(CLI::Range(400, 599));
  app.add_option("--retry-after", settings.retryAfter, "send this Retry-After header with those answers (seconds or a date)");
  app.add_flag("--markers-first", settings.markersFirst, "put the filler after the markers instead of before them");
  app.add_flag("--markers-middle", settings.markersMiddle, "put half the filler before the markers and half after them")
      ->excludes("--markers-first");
  app.add_option("--bytes-per-second", settings.bytesPerSecond, "send each page no faster than this; 0 for no limit")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 40));
  app.add_option("--hold-until", settings.holdUntil, "hold each answer until this file exists (at most 120 s)");
  app.add_flag("--every-share", settings.everyShare,
               "answer links to unknown shares with made-up shares instead of 404");
  app.add_option("--in-flight-file", settings.inFlightFile,
                 "on exit, write to this file the most requests that were being answered at once");
  app.add_option("--tls", settings.tls, "serve HTTPS with this certificate and key (PEM files)")
      ->expected(2)
      ->type_name("CERT KEY")
      ->check(CLI::ExistingFile);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 2;
  }
  return -1;
}

std::unique_ptr<httplib::Server> makeServer(const Settings& settings) {
  if (settings.tls.empty()) return std::make_unique<httplib::Server>();
  return std::make_unique<httplib::SSLServer>(settings.tls[0].c_str(), settings.tls[1].c_str());
}

// SIGINT and SIGTERM are blocked in every thread and taken by one waiting
// thread, which stops the server from outside any signal handler.
sigset_t stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (const int exitCode = parseSettings(argc, argv, settings); exitCode >= 0) return exitCode;

  const sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const Filler filler(settings.pageBytes);
  const std::unique_ptr<httplib::Server> served = makeServer(settings);
  if (!served->is_valid()) {
    std::cerr << "drovane-simulator: cannot serve TLS with " << settings.tls[0] << " and " << settings.tls[1] << "\n";
    return 1;
  }
  httplib::Server& server = *served;
  server.new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
  server.set_keep_alive_timeout(1);
  // A client on a loaded machine (a Windows program under Wine making its
  // first TLS handshake, say) may take longer than the library's 5 s to send
  // its request: the server waits as long as a client waits for a server.
  server.set_read_timeout(30);
  Answering answering{settings, filler, FailureCounter(settings.failTimes), {}, {}};
  addRoutes(server, answering);
  const int port = bindLoopback(server, settings.port);
  if (port <= 0) {
    std::cerr << "drovane-simulator: cannot listen on " << Loopback << ":" << settings.port << "\n";
    return 1;
  }
  std::cout << (settings.tls.empty() ? "http://" : "https://") << Loopback << ":" << port << std::endl;

  // The server ignores a stop that comes before it runs, so a signal that
  // comes as early as that waits for it to run (or to fail to).
  std::atomic<bool> listenEnded = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    answering.ending.begin();
    while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  });
  const bool ended = server.listen_after_bind();
  listenEnded = true;
  pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper if the server ended by itself
  stopper.join();
  if (!settings.inFlightFile.empty()) std::ofstream(settings.inFlightFile) << answering.inFlight.most() << "\n";
  return ended ? 0 : 1;
}
