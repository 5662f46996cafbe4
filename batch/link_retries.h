// A link converted with retries: after a passing failure (see
// retry_policy.h) the link is converted again, up to `retries` more times,
// waiting between attempts. The report says how many attempts were made.
#pragma once

#include <functional>

#include "batch/convert_link.h"
#include "env/env.h"

namespace drovane {

struct RetryPlan {
  int retries = 0;  // attempts after the first; 0 converts each link once
  // Sleeps through the waits. Called by the workers concurrently.
  Env& env;
  // A random number from 0 to 1 for the spread of the waits. Called by the
  // workers concurrently.
  std::function<double()> jitter;
};

// Sleeps through env and draws the jitter from a random generator of each
// thread's own.
RetryPlan sleepingRetryPlan(int retries, Env& env);

// Thread-safe as far as the fetcher, the plan's env and its jitter are.
LinkReport convertWithRetries(const InputLine& line, Mode mode, PageFetcher& fetcher, const RetryPlan& plan);

}  // namespace drovane
