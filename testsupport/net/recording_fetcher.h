// Passes fetches through to another fetcher and keeps the last outcome, so
// that a test can see how the fetch of a conversion ended.
#pragma once

#include <string_view>

#include "net/page_fetcher.h"

namespace drovane::testing {

class RecordingFetcher : public StreamingFetcher {
 public:
  explicit RecordingFetcher(PageFetcher& inner) : inner_(inner) {}

  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override {
    last = inner_.fetchInto(url, receiver);
    return last;
  }

  FetchOutcome last;

 private:
  PageFetcher& inner_;
};

}  // namespace drovane::testing
