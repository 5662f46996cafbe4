// A PageFetcher for tests: answers every link with one scripted outcome and
// remembers which links it was asked for. A streaming fetch hands the body
// over in pieces of a chosen size, as a network would, and stops as soon as
// the receiver wants no more.
#pragma once

#include <algorithm>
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

  // 0, the default, hands the whole body over at once.
  void handOverInPiecesOf(std::size_t size) { pieceSize_ = size; }

  FetchOutcome fetch(std::string_view url) override {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(url);
    return answer_;
  }

  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override {
    FetchOutcome outcome = fetch(url);
    const std::string_view body = outcome.body;
    const std::size_t size = pieceSize_ == 0 ? std::max<std::size_t>(body.size(), 1) : pieceSize_;
    std::size_t handed = 0;
    while (handed < body.size() && !outcome.stoppedEarly) {
      const std::string_view piece = body.substr(handed, size);
      handed += piece.size();
      outcome.stoppedEarly = !receiver.receive(piece);
    }
    bytesHanded_ = handed;
    outcome.body.clear();
    return outcome;
  }

  // How much of the body the last streaming fetch handed over.
  std::size_t bytesHanded() const { return bytesHanded_; }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  FetchOutcome answer_;
  std::vector<std::string> requests_;
  std::size_t pieceSize_ = 0;
  std::size_t bytesHanded_ = 0;
};

}  // namespace drovane::testing
