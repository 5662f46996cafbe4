// The two libcurl engines side by side on the same links: a thread per fetch
// (CurlFetcher, 32 threads each fetching one link after another) and the
// event loop (CurlFetchLoop, 32 transfers in flight on its one thread). The
// links are distinct pages of a loopback server run in a child process, so
// that this process's CPU time is the client's alone. The engines take
// turns, round after round, so that the machine's drift falls on both;
// prints each round's rate and CPU per link, and the ratios of the medians.
// Usage: fetch_engine_cpu [links] [rounds]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/chained_fetches.h"
#include "net/curl/curl_fetch_loop.h"
#include "net/curl/curl_fetcher.h"
#include "testsupport/net/delayed_answer_server.h"

namespace {

using namespace drovane;
using Clock = std::chrono::steady_clock;

constexpr int InFlight = 32;

struct Figures {
  double linksPerSecond;
  double cpuMillisecondsPerLink;
};

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class CountingReceiver : public BodyReceiver {
 public:
  bool receive(std::string_view bytes) override {
    received += bytes.size();
    return true;
  }
  void restart() override { received = 0; }
  std::size_t received = 0;
};

template <typename Run>
Figures measure(std::size_t links, Run run) {
  const double cpuBefore = processCpuSeconds();
  const Clock::time_point start = Clock::now();
  const std::size_t failed = run();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = processCpuSeconds() - cpuBefore;
  if (failed != 0) std::fprintf(stderr, "%zu fetches failed\n", failed);
  return Figures{links / wall, cpu * 1000 / links};
}

std::string linkOf(const std::string& origin, std::size_t index, int round) {
  return origin + "/page/" + std::to_string(round) + "/" + std::to_string(index);
}

Figures threadPerFetch(const std::string& origin, std::size_t links, int round) {
  CurlFetcher fetcher;
  return measure(links, [&] {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < InFlight; ++i) {
      threads.emplace_back([&] {
        for (std::size_t index = next++; index < links; index = next++) {
          CountingReceiver receiver;
          if (fetcher.fetchInto(linkOf(origin, index, round), receiver).failure != FetchFailure::None) ++failed;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    return failed.load();
  });
}

Figures eventLoop(const std::string& origin, std::size_t links, int round) {
  const std::unique_ptr<CurlFetchLoop> loop = CurlFetchLoop::open({});
  if (!loop) std::exit(1);
  std::vector<std::string> linkList;
  for (std::size_t index = 0; index < links; ++index) linkList.push_back(linkOf(origin, index, round));
  return measure(links, [&] { return fetchChained(*loop, linkList, InFlight); });
}

// The server's origin, read from the child that serves until it is killed.
std::string startServer(pid_t& child) {
  int ends[2];
  if (pipe(ends) != 0) std::exit(1);
  child = fork();
  if (child == 0) {
    close(ends[0]);
    drovane::testing::DelayedAnswerServer server(std::chrono::milliseconds(0));
    const std::string origin = server.origin() + "\n";
    if (write(ends[1], origin.data(), origin.size()) < 0) std::_Exit(1);
    pause();
    std::_Exit(0);
  }
  close(ends[1]);
  char text[64] = {};
  const ssize_t got = read(ends[0], text, sizeof text - 1);
  close(ends[0]);
  if (got <= 1) std::exit(1);
  return std::string(text, static_cast<std::size_t>(got - 1));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t links = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 3000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  pid_t server = 0;
  const std::string origin = startServer(server);
  std::vector<double> threadRate, threadCpu, loopRate, loopCpu;
  for (int round = 0; round < rounds; ++round) {
    const Figures threads = threadPerFetch(origin, links, 2 * round);
    const Figures loop = eventLoop(origin, links, 2 * round + 1);
    std::printf("round %d: thread per fetch %.0f links/s %.3f ms CPU/link; event loop %.0f links/s %.3f ms CPU/link\n",
                round + 1, threads.linksPerSecond, threads.cpuMillisecondsPerLink, loop.linksPerSecond,
                loop.cpuMillisecondsPerLink);
    threadRate.push_back(threads.linksPerSecond);
    threadCpu.push_back(threads.cpuMillisecondsPerLink);
    loopRate.push_back(loop.linksPerSecond);
    loopCpu.push_back(loop.cpuMillisecondsPerLink);
  }
  std::printf("event loop / thread per fetch, medians of %d rounds of %zu links at %d in flight:\n", rounds, links,
              InFlight);
  std::printf("  rate %.2fx, CPU per link %.2fx\n", median(loopRate) / median(threadRate),
              median(loopCpu) / median(threadCpu));
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return 0;
}
