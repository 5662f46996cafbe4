// When the fetches to one host may start: at most `rate` starts a second,
// spaced evenly, and slower once the host has asked for it (a 429 or 503
// answer). Plain arithmetic on the times it is given; not thread-safe.
#pragma once

#include <chrono>
#include <optional>

#include "env/env.h"

namespace drovane {

// A host that answered 429 or 503 gets at least this long between starts,
// twice as long after each further such answer, up to the longest.
inline constexpr std::chrono::milliseconds SlowedDownInterval{500};
inline constexpr std::chrono::milliseconds LongestSlowedDownInterval{60'000};

class HostPace {
 public:
  using Clock = Env::Clock;

  // No rate: starts are not spaced until the host asks for it.
  explicit HostPace(std::optional<double> rate);

  // The time a fetch asked for at `now` may start; that start is taken, so
  // the next one comes an interval later.
  Clock::time_point takeStart(Clock::time_point now);

  // After a 429 or 503 answer: the interval doubles (to at least
  // SlowedDownInterval), once per interval however many fetches in flight
  // bring such answers together, and the next start waits that long. A Retry-After holds every start back until
  // it has passed, up to MaxRetryAfter.
  void slowDown(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter);

  // Spaces the starts after the one already taken by the new rate, or as
  // slowed down when the host asked for longer.
  void changeRate(std::optional<double> rate);

  Clock::duration interval() const { return interval_; }
  bool slowedDown() const { return lastSlowDown_.has_value(); }
  // Whether a start asked for at `now` would wait.
  bool holdsBack(Clock::time_point now) const { return nextStart_ > now; }
  // The earliest time the next start may take.
  Clock::time_point nextStart() const { return nextStart_; }

 private:
  Clock::duration interval_{};
  Clock::time_point nextStart_{};
  std::optional<Clock::time_point> lastSlowDown_;
};

}  // namespace drovane
