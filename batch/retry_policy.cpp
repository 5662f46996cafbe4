#include "batch/retry_policy.h"

#include <algorithm>
#include <array>

namespace drovane {
namespace {

constexpr std::array<long, 6> PassingStatuses{408, 429, 500, 502, 503, 504};

bool isPassingFetchFailure(FetchFailure failure) {
  return failure == FetchFailure::TimedOut || failure == FetchFailure::ConnectFailed ||
         failure == FetchFailure::TransferBroken;
}

}  // namespace

bool isPassingFailure(const Failed& failed) {
  // Whatever the server had said by then, the stop was ours.
  if (failed.cause == FailureCause::FetchFailed && failed.fetchFailure == FetchFailure::Stopped) return false;
  if (failed.cause == FailureCause::FetchFailed && isPassingFetchFailure(failed.fetchFailure)) return true;
  return std::find(PassingStatuses.begin(), PassingStatuses.end(), failed.httpStatus) != PassingStatuses.end();
}

std::chrono::milliseconds retryWait(int failedAttempts, std::optional<std::chrono::seconds> retryAfter,
                                    double jitter) {
  using std::chrono::milliseconds;
  if (retryAfter) return cappedRetryAfter(*retryAfter);
  // Past this many doublings the wait is at its cap anyway; stopping here
  // keeps the shift from overflowing.
  const int doublings = std::clamp(failedAttempts - 1, 0, 16);
  const double base = static_cast<double>(FirstRetryWait.count()) * static_cast<double>(1L << doublings);
  const double spread = base * (0.75 + 0.5 * std::clamp(jitter, 0.0, 1.0));
  return std::min(milliseconds(static_cast<long long>(spread)), MaxRetryWait);
}

}  // namespace drovane
