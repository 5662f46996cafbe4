/*
 * Converts one link again and again through a RetriedLink. RetriedLink starts an attempt, adds the
 * requests that attempt sent to a running count, and, for a passing failure while retries remain,
 * sets a loop timer to start the next attempt after retryWait. Each callback of a fetch or a timer
 * holds a shared pointer to the link, so the link lives until done_ gets the last attempt's
 * report.
 */
#include "batch/link_retries.h"

#include <memory>
#include <random>
#include <utility>

#include "batch/retry_policy.h"

namespace drovane {
namespace {

bool worthRetrying(const LinkAttempt& attempt) { return attempt.failed && isPassingFailure(*attempt.failed); }

double threadJitter() {
  // thread_local gives each thread its own generator, seeded once from random_device.
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// One link between its attempts; the callbacks of its fetch and its timer
// hold it.
class RetriedLink : public std::enable_shared_from_this<RetriedLink> {
 public:
  RetriedLink(const InputLine& line, Mode mode, FetchLoop& loop, const RetryPlan& plan, ReportDone done)
      : line_(line), mode_(mode), loop_(loop), plan_(plan), done_(std::move(done)) {}

  void attempt() {
    startAttempt(line_, mode_, loop_, [self = shared_from_this()](LinkAttempt attempt) {
      self->attempted(std::move(attempt));
    });
  }

 private:
  void attempted(LinkAttempt attempt) {
    attempts_ += attempt.report.attempts;
    if (retries_ < plan_.retries && worthRetrying(attempt)) {
      ++retries_;
      // The count is taken after the increment, so the first retry passes 1; the server's
      // Retry-After goes in too.
      const auto wait = retryWait(retries_, attempt.failed->fetchDetails.retryAfter, plan_.jitter());
      loop_.runAt(loop_.now() + wait, [self = shared_from_this()] { self->attempt(); });
      return;
    }
    // The total across all attempts replaces the last attempt's own 0 or 1.
    attempt.report.attempts = attempts_;
    done_(std::move(attempt.report));
  }

  const InputLine line_;
  const Mode mode_;
  FetchLoop& loop_;
  // Held by reference, so the plan must outlive every retry's timer.
  const RetryPlan& plan_;
  const ReportDone done_;
  int attempts_ = 0;  // requests sent so far
  int retries_ = 0;   // attempts after the first started so far
};

}  // namespace

RetryPlan randomRetryPlan(int retries) { return {retries, threadJitter}; }

void startWithRetries(const InputLine& line, Mode mode, FetchLoop& loop, const RetryPlan& plan, ReportDone done) {
  std::make_shared<RetriedLink>(line, mode, loop, plan, std::move(done))->attempt();
}

}  // namespace drovane
