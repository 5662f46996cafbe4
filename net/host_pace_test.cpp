#include "net/host_pace.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using TimePoint = HostPace::Clock::time_point;

const TimePoint T0 = TimePoint() + seconds(1000);

// The slow-down as the README and the manual page promise it.
constexpr milliseconds SlowedDown{500};
constexpr seconds LongestSlowedDown{60};
constexpr seconds LongestRetryAfter{300};

TEST(HostPaceTest, RateSpacesStartsEvenlyAndAnIdleHostStartsAtOnce) {
  HostPace pace(4.0);
  EXPECT_EQ(pace.takeStart(T0), T0);
  EXPECT_EQ(pace.takeStart(T0), T0 + milliseconds(250));
  EXPECT_EQ(pace.takeStart(T0 + milliseconds(100)), T0 + milliseconds(500));
  EXPECT_TRUE(pace.holdsBack(T0 + milliseconds(600)));
  // After a quiet second the host's next fetch need not wait.
  EXPECT_EQ(pace.takeStart(T0 + seconds(2)), T0 + seconds(2));
}

TEST(HostPaceTest, TinyRatesWaitADayAtMost) {
  HostPace pace(1e-300);
  EXPECT_EQ(pace.takeStart(T0), T0);
  EXPECT_EQ(pace.takeStart(T0), T0 + std::chrono::hours(24));
}

TEST(HostPaceTest, WithoutRateNothingWaitsUntilTheHostAsksToSlowDown) {
  HostPace pace(std::nullopt);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pace.takeStart(T0), T0);
  EXPECT_FALSE(pace.slowedDown());
  pace.slowDown(T0, std::nullopt);
  EXPECT_TRUE(pace.slowedDown());
  EXPECT_EQ(pace.interval(), SlowedDown);
  EXPECT_EQ(pace.takeStart(T0), T0 + SlowedDown);
  EXPECT_EQ(pace.takeStart(T0), T0 + 2 * SlowedDown);
}

TEST(HostPaceTest, AnswersArrivingTogetherSlowDownOnceAndLaterOnesDoubleTheIntervalUpToTheLongest) {
  HostPace pace(10.0);  // 100 ms apart
  pace.slowDown(T0, std::nullopt);
  EXPECT_EQ(pace.interval(), SlowedDown);
  pace.slowDown(T0 + milliseconds(100), std::nullopt);  // from a fetch that was in flight with the first
  EXPECT_EQ(pace.interval(), SlowedDown);
  pace.slowDown(T0 + seconds(1), std::nullopt);
  EXPECT_EQ(pace.interval(), 2 * SlowedDown);
  for (int i = 2; i < 20; ++i) pace.slowDown(T0 + seconds(100 * i), std::nullopt);
  EXPECT_EQ(pace.interval(), LongestSlowedDown);
}

TEST(HostPaceTest, RetryAfterHoldsEveryStartBackUpToItsLimit) {
  HostPace pace(std::nullopt);
  pace.slowDown(T0, seconds(30));
  EXPECT_EQ(pace.takeStart(T0 + seconds(1)), T0 + seconds(30));
  HostPace patient(std::nullopt);
  patient.slowDown(T0, seconds(100000));
  EXPECT_EQ(patient.takeStart(T0), T0 + LongestRetryAfter);
}

}  // namespace
}  // namespace drovane
