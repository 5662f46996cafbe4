// Runs something that reports through a callback on a fetch loop's thread,
// and waits for what it reports: a test's way to the result of one
// conversion started on a loop. Bounded: a callback that never comes fails
// the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "net/fetch_loop.h"

namespace drovane::testing {

template <typename Result>
Result awaitOnLoop(FetchLoop& loop, std::function<void(std::function<void(Result)>)> start,
                   std::chrono::seconds patience = std::chrono::seconds(30)) {
  auto promise = std::make_shared<std::promise<Result>>();
  std::future<Result> result = promise->get_future();
  loop.post([start = std::move(start), promise] {
    start([promise](Result value) { promise->set_value(std::move(value)); });
  });
  if (result.wait_for(patience) != std::future_status::ready) {
    ADD_FAILURE() << "the loop never reported";
    return Result{};
  }
  return result.get();
}

// Runs work on the loop's thread and returns once it has run.
inline void onLoop(FetchLoop& loop, std::function<void()> work) {
  awaitOnLoop<bool>(loop, [&work](std::function<void(bool)> ran) {
    work();
    ran(true);
  });
}

}  // namespace drovane::testing
