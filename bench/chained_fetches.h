// The links fetched on a loop, `inFlight` at a time, each fetch's done
// starting the next link: the loop's own speed, with nothing around it.
// Each body is dropped as it arrives.
#pragma once

#include <cstddef>
#include <future>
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
  struct Run {
    void startNext() {
      if (next == links.size()) return;
      loop.startFetch(links[next++], receiver, [this](FetchOutcome outcome) {
        if (outcome.failure != FetchFailure::None) ++failed;
        if (++finished == links.size()) allDone.set_value();
        startNext();
      });
    }

    FetchLoop& loop;
    const std::vector<std::string>& links;
    DroppingReceiver receiver{};
    std::size_t next = 0;
    std::size_t finished = 0;
    std::size_t failed = 0;
    std::promise<void> allDone{};
  };
  if (links.empty()) return 0;
  Run run{loop, links};
  loop.post([&] {
    for (int i = 0; i < inFlight; ++i) run.startNext();
  });
  run.allDone.get_future().wait();
  return run.failed;
}

}  // namespace drovane
