#include "net/polite_fetcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

namespace drovane {
namespace {

using std::chrono::milliseconds;

// Counts the fetches in flight to each host, holding each a little while,
// and answers with a fixed status.
class CountingFetcher : public PageFetcher {
 public:
  explicit CountingFetcher(long status = 200) : status_(status) {}

  FetchOutcome fetch(std::string_view url) override {
    const std::string host(url.substr(7, url.find('/', 7) - 7));
    {
      std::lock_guard lock(mutex_);
      const int now = ++inFlight_[host];
      mostInFlight_[host] = std::max(mostInFlight_[host], now);
      ++fetches_;
    }
    std::this_thread::sleep_for(milliseconds(5));
    {
      std::lock_guard lock(mutex_);
      --inFlight_[host];
    }
    return {"<html></html>", FetchFailure::None, status_};
  }

  int mostInFlight(const std::string& host) {
    std::lock_guard lock(mutex_);
    return mostInFlight_[host];
  }
  int fetches() {
    std::lock_guard lock(mutex_);
    return fetches_;
  }

 private:
  long status_;
  std::mutex mutex_;
  std::map<std::string, int> inFlight_;
  std::map<std::string, int> mostInFlight_;
  int fetches_ = 0;
};

void fetchFromThreads(PageFetcher& fetcher, const std::vector<std::string>& urls, int threads) {
  std::atomic<std::size_t> next = 0;
  std::vector<std::jthread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([&] {
      for (std::size_t n = next++; n < urls.size(); n = next++) fetcher.fetch(urls[n]);
    });
  }
}

TEST(PoliteFetcherTest, BoundsFetchesInFlightPerHostWithoutHoldingOtherHostsBack) {
  CountingFetcher inner;
  PoliteFetcher fetcher(inner, {2, std::nullopt});
  std::vector<std::string> urls;
  for (int i = 0; i < 40; ++i) {
    urls.push_back("http://a.test/s/" + std::to_string(i));
    urls.push_back("http://B.test/s/" + std::to_string(i));
    urls.push_back("http://b.test/s/" + std::to_string(i));
  }
  fetchFromThreads(fetcher, urls, 12);
  EXPECT_EQ(inner.fetches(), 120);
  EXPECT_EQ(inner.mostInFlight("a.test"), 2);
  // B.test and b.test are one host.
  EXPECT_LE(inner.mostInFlight("B.test") + inner.mostInFlight("b.test"), 4);
  EXPECT_EQ(fetcher.hostsKept(), 0u);
}

TEST(PoliteFetcherTest, WithoutBoundsEveryFetchGoesThroughAtOnce) {
  CountingFetcher inner;
  PoliteFetcher fetcher(inner, {});
  fetchFromThreads(fetcher, std::vector<std::string>(64, "http://a.test/s/x"), 8);
  EXPECT_EQ(inner.fetches(), 64);
  EXPECT_GT(inner.mostInFlight("a.test"), 1);
  EXPECT_EQ(fetcher.hostsKept(), 0u);
}

TEST(PoliteFetcherTest, RateSpacesTheStartsToOneHost) {
  CountingFetcher inner;
  PoliteFetcher fetcher(inner, {std::nullopt, 50.0});  // 20 ms apart
  const auto start = std::chrono::steady_clock::now();
  fetchFromThreads(fetcher, std::vector<std::string>(6, "http://a.test/s/x"), 6);
  // Five intervals must pass between the first start and the last.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
}

TEST(PoliteFetcherTest, HostsThatAskToSlowDownAreRememberedAndOthersForgotten) {
  CountingFetcher busy(503);
  PoliteFetcher fetcher(busy, {});
  fetcher.fetch("http://busy.test/s/1");
  EXPECT_EQ(fetcher.hostsKept(), 1u);
  // The next fetch to that host waits its turn.
  const auto start = std::chrono::steady_clock::now();
  fetcher.fetch("http://busy.test/s/2");
  fetcher.fetch("http://busy.test/s/3");
  EXPECT_GE(std::chrono::steady_clock::now() - start, SlowedDownInterval);

  CountingFetcher fine(404);
  PoliteFetcher other(fine, {});
  other.fetch("http://fine.test/s/1");
  // A link whose host cannot be read goes to the fetcher all the same.
  other.fetch("not a link");
  EXPECT_EQ(other.hostsKept(), 0u);
  EXPECT_EQ(fine.fetches(), 2);
}

}  // namespace
}  // namespace drovane
