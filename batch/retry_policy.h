// Which failed conversions are worth another fetch, and how long to wait
// before it: a passing trouble (a time-out, a refused or broken connection,
// a busy or failing server) may be gone a moment later; a page without the
// marker, an invalid link or a rejected certificate will not change.
#pragma once

#include <chrono>
#include <optional>

#include "convert/conversion_result.h"
#include "net/retry_after.h"

namespace drovane {

inline constexpr std::chrono::milliseconds FirstRetryWait{1000};
inline constexpr std::chrono::milliseconds MaxRetryWait{60'000};
// True for a time-out, a connection refused or broken, and an answer 408,
// 429, 500, 502, 503 or 504 whose page did not convert.
bool isPassingFailure(const Failed& failed);

// The wait before the next attempt after `failedAttempts` attempts (1 or
// more) failed. The server's Retry-After, when it sent one, is followed up
// to MaxRetryAfter. Otherwise the wait doubles from FirstRetryWait with each
// failed attempt, spread by jitter (0 to 1) over three quarters to five
// quarters of that, so that links failing together do not all come back
// together; it never exceeds MaxRetryWait.
std::chrono::milliseconds retryWait(int failedAttempts, std::optional<std::chrono::seconds> retryAfter,
                                    double jitter);

}  // namespace drovane
