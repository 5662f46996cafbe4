#include "batch/link_retries.h"

#include <random>

#include "batch/retry_policy.h"

namespace drovane {
namespace {

bool worthRetrying(const LinkAttempt& attempt) { return attempt.failed && isPassingFailure(*attempt.failed); }

double threadJitter() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

}  // namespace

RetryPlan sleepingRetryPlan(int retries, Env& env) { return {retries, env, threadJitter}; }

LinkReport convertWithRetries(const InputLine& line, Mode mode, PageFetcher& fetcher, const RetryPlan& plan) {
  LinkAttempt attempt = attemptLink(line, mode, fetcher);
  int attempts = attempt.report.attempts;
  for (int retry = 1; retry <= plan.retries && worthRetrying(attempt); ++retry) {
    plan.env.sleepFor(retryWait(retry, attempt.failed->fetchDetails.retryAfter, plan.jitter()));
    attempt = attemptLink(line, mode, fetcher);
    attempts += attempt.report.attempts;
  }
  attempt.report.attempts = attempts;
  return std::move(attempt.report);
}

}  // namespace drovane
