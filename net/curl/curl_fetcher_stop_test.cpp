// A fetcher stopped while it fetches, as a window program stops its own when
// it ends: the fetch in flight ends, failed, without waiting for the server,
// and every later fetch fails at once without going out.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

using namespace std::chrono_literals;

// How long the server keeps silent: only the stop ends the fetch before.
constexpr auto ServerSilence = 30s;

class StoppedFetcher : public WireTest {};

TEST_F(StoppedFetcher, EndsTheFetchInFlightAndFailsLaterOnesAtOnce) {
  settings.idleTimeout = 5min;
  settings.totalTimeout = 5min;
  RawHttpServer silent({Script{pauseFor(ServerSilence)}, replyOk()});
  PageFetcher& client = fetcher();
  std::future<FetchOutcome> inFlight = std::async(std::launch::async, [&] { return client.fetch(silent.origin()); });
  const auto asked = std::chrono::steady_clock::now() + 10s;
  while (silent.requests().empty() && std::chrono::steady_clock::now() < asked) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(silent.requests().size(), 1u) << "the fetch did not reach the server";

  stopClient();
  ASSERT_EQ(inFlight.wait_for(ServerSilence / 3), std::future_status::ready) << "the fetch waited for the server";
  const FetchOutcome stopped = inFlight.get();
  EXPECT_EQ(stopped.failure, FetchFailure::Stopped);
  EXPECT_EQ(stopped.status, 0);

  EXPECT_EQ(client.fetch(silent.origin() + "/later").failure, FetchFailure::Stopped);
  EXPECT_EQ(silent.connections(), 1) << "a fetch went out after the stop";
}

}  // namespace
}  // namespace drovane::testing
