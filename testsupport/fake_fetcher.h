// A PageFetcher for tests: answers every link with one scripted outcome and
// remembers which links it was asked for.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/page_fetcher.h"

namespace drovane::testing {

class FakeFetcher : public PageFetcher {
 public:
  FakeFetcher() = default;
  explicit FakeFetcher(FetchOutcome answer) : answer_(std::move(answer)) {}
  static FakeFetcher serving(std::string page) { return FakeFetcher(FetchOutcome{std::move(page), FetchFailure::None, 200}); }

  void answerWith(FetchOutcome answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  FetchOutcome fetch(std::string_view url) override {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(url);
    return answer_;
  }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  FetchOutcome answer_;
  std::vector<std::string> requests_;
};

}  // namespace drovane::testing
