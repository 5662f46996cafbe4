// A fetcher for the tests of politeness.
#pragma once

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "net/page_fetcher.h"
#include "testsupport/manual_env.h"

namespace drovane::testing {

// Counts the fetches in flight to each host, as the link names it, and
// answers with a fixed status. With a gathering above 1, each fetch is held
// until that many to its host (whatever the case of its name) are in flight
// together, so that fetches overlap wherever the fetcher in front lets them.
// A gathering that does not fill within ManualEnv::Patience ends the holding
// for good, so that a fault makes the test fail, not hang.
class CountingFetcher : public PageFetcher {
 public:
  explicit CountingFetcher(long status = 200, int gathering = 1) : status_(status), gathering_(gathering) {}

  FetchOutcome fetch(std::string_view url) override {
    const std::string host(url.substr(7, url.find('/', 7) - 7));
    std::unique_lock lock(mutex_);
    const int now = ++inFlight_[host];
    mostInFlight_[host] = std::max(mostInFlight_[host], now);
    ++fetches_;
    gatherWithOthers(lowered(host), lock);
    --inFlight_[host];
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
  struct Gathering {
    int present = 0;
    int filled = 0;  // how many gatherings of the host filled so far
  };

  static std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  void gatherWithOthers(const std::string& host, std::unique_lock<std::mutex>& lock) {
    if (gathering_ <= 1 || gaveUp_) return;
    Gathering& gathering = gatherings_[host];
    if (++gathering.present == gathering_) {
      gathering = {0, gathering.filled + 1};
      gathered_.notify_all();
      return;
    }
    const int filled = gathering.filled;
    if (!gathered_.wait_for(lock, ManualEnv::Patience, [&] { return gathering.filled != filled || gaveUp_; })) {
      gaveUp_ = true;
      gathered_.notify_all();
    }
  }

  const long status_;
  const int gathering_;
  std::mutex mutex_;
  std::condition_variable gathered_;
  std::map<std::string, int> inFlight_;
  std::map<std::string, int> mostInFlight_;
  std::map<std::string, Gathering> gatherings_;
  bool gaveUp_ = false;
  int fetches_ = 0;
};

}  // namespace drovane::testing
