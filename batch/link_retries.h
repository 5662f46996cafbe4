// A link converted with retries: after a passing failure (see
// retry_policy.h) the link is converted again, up to `retries` more times,
// after a wait that is a timer of the fetch loop, so that a link waiting for
// its next attempt holds no thread. The report says how many attempts were
// made.
#pragma once

#include <functional>

#include "batch/convert_link.h"
#include "net/fetch_loop.h"

namespace drovane {

struct RetryPlan {
  int retries = 0;  // attempts after the first; 0 converts each link once
  // A random number from 0 to 1 for the spread of the waits. Called on the
  // loop's thread.
  std::function<double()> jitter;
};

// Draws the jitter from a random generator.
RetryPlan randomRetryPlan(int retries);

// On the loop's thread: converts line through loop, trying again as plan
// says; `done` runs on the loop's thread with the report, exactly once and
// never inside this call. The plan must outlive the conversion.
void startWithRetries(const InputLine& line, Mode mode, FetchLoop& loop, const RetryPlan& plan, ReportDone done);

}  // namespace drovane
