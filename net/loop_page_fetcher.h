// A page fetcher over a fetch loop, for callers that fetch one page at a
// time on a thread of their own (a window's single conversion, say), so
// that they can share the loop a batch runs on: each fetch is started on the
// loop's thread, and the calling thread waits for its outcome.
//
// Thread-safe, from any thread but the loop's own, where the wait would
// never end. The loop must outlive the fetcher.
#pragma once

#include <optional>
#include <string_view>

#include "net/fetch_loop.h"
#include "net/page_fetcher.h"

namespace drovane {

class LoopPageFetcher final : public StreamingFetcher {
 public:
  explicit LoopPageFetcher(FetchLoop& loop) : loop_(loop) {}

  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override;
  std::optional<MissingClient> missingClient() override { return loop_.missingClient(); }

 private:
  FetchLoop& loop_;
};

}  // namespace drovane
