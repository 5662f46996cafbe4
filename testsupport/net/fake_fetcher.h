// A PageFetcher for tests: answers every link with one scripted outcome and
// remembers which links it was asked for. A streaming fetch hands the body
// over in pieces of a chosen size, as a network would, and stops as soon as
// the receiver wants no more. It can be told to hold its answers until
// released, so that a test can look at a caller while a fetch is on its way;
// every wait is bounded, so a test that forgets to release cannot hang.
// It can also play a fetcher whose HTTP client is missing.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/page_fetcher.h"

namespace drovane::testing {

class FakeFetcher : public PageFetcher {
 public:
  // How long a held fetch waits for release, and a test for a request.
  static constexpr std::chrono::seconds WaitLimit{30};

  FakeFetcher() = default;
  explicit FakeFetcher(FetchOutcome answer) : answer_(std::move(answer)) {}
  static FakeFetcher serving(std::string page) { return FakeFetcher(FetchOutcome{std::move(page), FetchFailure::None, 200}); }

  void answerWith(FetchOutcome answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  // From now on missingClient() names file as the one that could not be
  // loaded; the fetches still answer as scripted.
  void missClientFile(std::string file) {
    std::lock_guard lock(mutex_);
    missing_ = MissingClient{std::move(file)};
  }

  std::optional<MissingClient> missingClient() override {
    std::lock_guard lock(mutex_);
    return missing_;
  }

  // 0, the default, hands the whole body over at once.
  void handOverInPiecesOf(std::size_t size) {
    std::lock_guard lock(mutex_);
    pieceSize_ = size;
  }

  // From now on every fetch waits, after noting its link, until release().
  void holdAnswers() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }

  // Lets the held fetches, and all later ones, answer.
  void release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

  FetchOutcome fetch(std::string_view url) override {
    std::unique_lock lock(mutex_);
    requests_.emplace_back(url);
    changed_.notify_all();
    changed_.wait_for(lock, WaitLimit, [this] { return !held_; });
    return answer_;
  }

  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override {
    FetchOutcome outcome = fetch(url);
    const std::string_view body = outcome.body;
    const std::size_t chosen = pieceSize();
    const std::size_t size = chosen == 0 ? std::max<std::size_t>(body.size(), 1) : chosen;
    std::size_t handed = 0;
    while (handed < body.size() && !outcome.stoppedEarly) {
      const std::string_view piece = body.substr(handed, size);
      handed += piece.size();
      outcome.stoppedEarly = !receiver.receive(piece);
    }
    noteHanded(handed);
    outcome.body.clear();
    return outcome;
  }

  // How much of the body the last streaming fetch handed over.
  std::size_t bytesHanded() const {
    std::lock_guard lock(mutex_);
    return bytesHanded_;
  }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Waits until count links have been asked for; false if they were not in
  // time.
  bool waitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, WaitLimit, [&] { return requests_.size() >= count; });
  }

 private:
  std::size_t pieceSize() const {
    std::lock_guard lock(mutex_);
    return pieceSize_;
  }

  void noteHanded(std::size_t handed) {
    std::lock_guard lock(mutex_);
    bytesHanded_ = handed;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  FetchOutcome answer_;
  bool held_ = false;
  std::vector<std::string> requests_;
  std::size_t pieceSize_ = 0;
  std::size_t bytesHanded_ = 0;
  std::optional<MissingClient> missing_;
};

}  // namespace drovane::testing
