// The links fetched on a loop, `inFlight` at a time, each fetch's done
// starting the next link: the loop's own speed, with nothing around it.
// Each body is dropped as it arrives.
#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/fetch_loop.h"

namespace drovane {

// Returns, once every link is done, how many of them failed.
inline std::size_t fetchChained(FetchLoop& loop, const std::vector<std::string>& links, int inFlight) {
  struct DroppingReceiver : BodyReceiver {
    bool receive(std::string_view) override { return true; }
    void restart() override {}
  };
  // Owned by the dones in flight as well as by the caller: the done that
  // ends the last link is still running on the loop's thread when the
  // caller has its count and goes.
  struct Run : std::enable_shared_from_this<Run> {
    Run(FetchLoop& loop, const std::vector<std::string>& links) : loop(loop), links(links) {}

    void startNext() {
      if (next == links.size()) return;
      loop.startFetch(links[next++], receiver, [self = shared_from_this()](FetchOutcome outcome) {
        self->finish(outcome.failure);
      });
    }

    // Touches nothing of the caller's once the count is handed over.
    void finish(FetchFailure failure) {
      if (failure != FetchFailure::None) ++failed;
      startNext();
      if (++finished == links.size()) allDone.set_value(failed);
    }

    FetchLoop& loop;
    const std::vector<std::string>& links;
    DroppingReceiver receiver{};
    std::size_t next = 0;
    std::size_t finished = 0;
    std::size_t failed = 0;
    std::promise<std::size_t> allDone{};
  };
  if (links.empty()) return 0;
  const auto run = std::make_shared<Run>(loop, links);
  std::future<std::size_t> failed = run->allDone.get_future();
  loop.post([run, inFlight] {
    for (int i = 0; i < inFlight; ++i) run->startNext();
  });
  return failed.get();
}

}  // namespace drovane
