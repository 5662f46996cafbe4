/*
 * Turns a rate into a spacing between starts, then moves the next start forward as starts are
 * taken and as the host asks to slow down.
 */
#include "net/host_pace.h"

#include <algorithm>

#include "net/retry_after.h"

namespace drovane {
namespace {

// A rate too small to count in nanoseconds waits a day between starts.
constexpr double LongestRateIntervalSeconds = 24 * 60 * 60;

HostPace::Clock::duration intervalOf(std::optional<double> rate) {
  // No rate, NaN, zero or a negative rate all give a zero interval, so starts are not spaced. A
  // rate of 4 gives 1/4 s, which is 250 ms; a rate of 1e-300 is capped at a day.
  if (!rate || !(*rate > 0)) return {};
  const double seconds = std::min(1.0 / *rate, LongestRateIntervalSeconds);
  return std::chrono::duration_cast<HostPace::Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

HostPace::HostPace(std::optional<double> rate) : interval_(intervalOf(rate)) {}

void HostPace::changeRate(std::optional<double> rate) {
  const Clock::duration asked = intervalOf(rate);
  interval_ = slowedDown() ? std::max(interval_, asked) : asked;
}

HostPace::Clock::time_point HostPace::takeStart(Clock::time_point now) {
  const Clock::time_point start = std::max(now, nextStart_);
  nextStart_ = start + interval_;
  return start;
}

void HostPace::slowDown(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter) {
  if (retryAfter) nextStart_ = std::max<Clock::time_point>(nextStart_, now + cappedRetryAfter(*retryAfter));
  // Answers to fetches that were in flight together count once.
  if (lastSlowDown_ && now - *lastSlowDown_ < interval_) return;
  lastSlowDown_ = now;
  interval_ = std::clamp<Clock::duration>(interval_ * 2, SlowedDownInterval, LongestSlowedDownInterval);
  nextStart_ = std::max(nextStart_, now + interval_);
}

}  // namespace drovane
