#include "ui/batch/paced_batch_view.h"

#include <algorithm>

namespace drovane {

PacedBatchView::PacedBatchView(BatchView& drawn, Env& env, WindowThread::PostAfter postAfter,
                               std::function<bool()> running)
    : drawn_(drawn), env_(env), postAfter_(std::move(postAfter)), running_(std::move(running)) {}

void PacedBatchView::rowsReplaced() {
  rows_.reset();
  drawn_.rowsReplaced();
}

void PacedBatchView::rowsChanged(std::size_t first, std::size_t last) {
  rows_ = rows_ ? std::pair(std::min(first, rows_->first), std::max(last, rows_->second)) : std::pair(first, last);
}

void PacedBatchView::summaryChanged() {
  summary_ = true;
  if (!running_() || !shownRunning_) {
    draw();
  } else {
    drawSoon();
  }
}

// Now if the last drawing is an interval old; otherwise one wake-up, posted
// for when it will be, draws everything that came meanwhile.
void PacedBatchView::drawSoon() {
  if (wakeUpPosted_) return;
  const Env::TimePoint now = env_.now();
  if (!lastDrawn_ || now - *lastDrawn_ >= RedrawInterval) {
    draw();
    return;
  }
  wakeUpPosted_ = true;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*lastDrawn_ + RedrawInterval - now);
  postAfter_(wait, [self = std::weak_ptr(self_)] {
    if (const auto view = self.lock()) (*view)->wakeUp();
  });
}

// A timer may ring before the env's clock has come as far: then it is set
// again for the rest.
void PacedBatchView::wakeUp() {
  wakeUpPosted_ = false;
  if (rows_ || summary_) drawSoon();
}

void PacedBatchView::draw() {
  if (rows_) drawn_.rowsChanged(rows_->first, rows_->second);
  rows_.reset();
  summary_ = false;
  shownRunning_ = running_();
  lastDrawn_ = env_.now();
  drawn_.summaryChanged();
}

}  // namespace drovane
