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

// A new rate spaces the starts after the one already promised; a host that
// asked to slow down keeps the longer of its own interval and the new one.
TEST(HostPaceTest, ANewRateSpacesLaterStartsWithoutSpeedingUpASlowedHost) {
  const struct {
    const char* name;
    double from;
    bool slowed;
    std::optional<double> to;
    HostPace::Clock::duration promised;  // the next start, after T0, as taken before the change
    HostPace::Clock::duration interval;  // between the starts after it
  } cases[] = {
      {"faster", 1.0, false, 4.0, seconds(1), milliseconds(250)},
      {"slower", 4.0, false, 0.5, milliseconds(250), seconds(2)},
      {"no bound", 4.0, false, std::nullopt, milliseconds(250), milliseconds(0)},
      {"slowed, asked faster", 4.0, true, 10.0, seconds(1), SlowedDown},
      {"slowed, asked slower", 4.0, true, 0.25, seconds(1), seconds(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostPace pace(c.from);
    if (c.slowed) pace.slowDown(T0, std::nullopt);
    pace.takeStart(T0);
    pace.changeRate(c.to);
    const TimePoint next = pace.takeStart(T0);
    EXPECT_EQ(next, T0 + c.promised);
    EXPECT_EQ(pace.takeStart(T0), next + c.interval);
    EXPECT_EQ(pace.slowedDown(), c.slowed);
  }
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
