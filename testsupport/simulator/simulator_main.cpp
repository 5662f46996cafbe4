// drovane-simulator: a stand-in for the share service's web server, so that
// tests and the demo convert links with no internet. It listens on loopback
// only, prints its base URL as the first line on standard output, and stops
// cleanly on SIGINT or SIGTERM.
#include <pthread.h>
#include <sys/socket.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <thread>

#include <httplib.h>
#include <sys/socket.h>

#include "testsupport/simulator/share_pages.h"

namespace {

using drovane::simulator::Filler;
using drovane::simulator::SharePage;

constexpr const char* kLoopback = "127.0.0.1";
// Each answer holds a thread for the whole --delay-ms, so the pool must be
// larger than the number of requests a client keeps in flight (drovane-cli
// runs up to -j at once). cpp-httplib's default follows the core count,
// which on a small machine is 8, and would let delays queue up behind it.
constexpr std::size_t kServerThreads = 64;
// cpp-httplib listens with a queue of 5 connections waiting to be accepted,
// which overflows when a batch keeps 8 or more in flight on a busy machine;
// every connection dropped there waits a second or more for TCP to try
// again. Listening once more on the bound socket makes the queue longer.
constexpr int kListenBacklog = 256;

// A paced answer goes out in writes of this size.
constexpr std::size_t kPacedWrite = 16 * 1024;

struct Settings {
  int port = 0;
  int delayMs = 0;
  std::size_t pageBytes = 0;
  bool markersFirst = false;
  std::size_t bytesPerSecond = 0;  // 0: as fast as the connection takes them
};

// Sends the page, no faster than bytesPerSecond when that is set: each
// write waits until the bytes before it are due, as over a network of that
// speed.
void writePage(httplib::Response& response, SharePage page, std::size_t bytesPerSecond = 0) {
  const std::size_t size = page.size();
  const auto start = std::chrono::steady_clock::now();
  response.set_content_provider(
      size, "text/html; charset=gbk",
      [page = std::move(page), bytesPerSecond, start](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (bytesPerSecond > 0) {
          length = std::min(length, kPacedWrite);
          std::this_thread::sleep_until(start + std::chrono::microseconds(offset * 1'000'000 / bytesPerSecond));
        }
        for (std::string_view run : {std::string_view(page.head), page.filler, std::string_view(page.tail)}) {
          if (offset < run.size()) return sink.write(run.data() + offset, std::min(length, run.size() - offset));
          offset -= run.size();
        }
        return false;
      });
}

void answer(httplib::Response& response, SharePage page, const Settings& settings) {
  std::this_thread::sleep_for(std::chrono::milliseconds(settings.delayMs));
  response.status = page.status;
  writePage(response, std::move(page), settings.bytesPerSecond);
}

drovane::simulator::MarkersAt markersAt(const Settings& settings) {
  return settings.markersFirst ? drovane::simulator::MarkersAt::Start : drovane::simulator::MarkersAt::End;
}

void addRoutes(httplib::Server& server, const Settings& settings, const Filler& filler) {
  using namespace drovane::simulator;
  server.Get(R"(/s/([^/]*))", [&](const httplib::Request& request, httplib::Response& response) {
    const SampleShare* share = findShareByCode(request.matches[1].str());
    answer(response, share ? shortLinkPage(*share, settings.pageBytes, filler, markersAt(settings)) : notFoundPage(),
           settings);
  });
  server.Get("/share/link", [&](const httplib::Request& request, httplib::Response& response) {
    const SampleShare* share =
        findShareByIdAndKey(request.get_param_value("shareid"), request.get_param_value("uk"));
    answer(response, share ? longLinkPage(*share, settings.pageBytes, filler, markersAt(settings)) : notFoundPage(),
           settings);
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
  const int port = wantedPort == 0 ? server.bind_to_any_port(kLoopback)
                                   : (server.bind_to_port(kLoopback, wantedPort) ? wantedPort : -1);
  if (port > 0 && listeningSocket >= 0) ::listen(listeningSocket, kListenBacklog);
  return port;
}

int parseSettings(int argc, char** argv, Settings& settings) {
  CLI::App app{"Serves share pages on 127.0.0.1 for tests and demos; prints its base URL on the first line."};
  app.add_option("--port", settings.port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--delay-ms", settings.delayMs, "wait this long before each answer")->check(CLI::Range(0, 60000));
  app.add_option("--page-bytes", settings.pageBytes, "pad each share page with filler text to this size")
      ->check(CLI::Range(std::size_t{0}, std::size_t{512} << 20));
  app.add_flag("--markers-first", settings.markersFirst, "put the filler after the markers instead of before them");
  app.add_option("--bytes-per-second", settings.bytesPerSecond, "send each page no faster than this; 0 for no limit")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 40));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 2;
  }
  return -1;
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
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.set_keep_alive_timeout(1);
  addRoutes(server, settings, filler);
  const int port = bindLoopback(server, settings.port);
  if (port <= 0) {
    std::cerr << "drovane-simulator: cannot listen on " << kLoopback << ":" << settings.port << "\n";
    return 1;
  }
  std::cout << "http://" << kLoopback << ":" << port << std::endl;

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
  const bool served = server.listen_after_bind();
  pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper if the server ended by itself
  stopper.join();
  return served ? 0 : 1;
}
