// A run reports thousands of rows a second, and a window that drew each
// report as it came (its thread and the display server, both above the
// fetch threads' priority) took a tenth of a fast run's time. So while a run
// goes, what changed is gathered and drawn at most every RedrawInterval, by
// the env's clock; a run starting or ending, and anything outside a run, is
// drawn at once, after what was gathered before it.
//
// Thread safety: for the window's thread only, like the view it draws on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "env/env.h"
#include "ui/batch/batch_view.h"
#include "ui/runner/window_thread.h"

namespace drovane {

inline constexpr std::chrono::milliseconds RedrawInterval{50};

class PacedBatchView final : public BatchView {
 public:
  // Draws on drawn; running says whether a run goes now; postAfter wakes
  // this view later to draw what it gathered (see WindowThread).
  PacedBatchView(BatchView& drawn, Env& env, WindowThread::PostAfter postAfter, std::function<bool()> running);
  PacedBatchView(const PacedBatchView&) = delete;
  PacedBatchView& operator=(const PacedBatchView&) = delete;

  // What was gathered of the old rows is dropped with them.
  void rowsReplaced() override;
  void rowsChanged(std::size_t first, std::size_t last) override;
  void summaryChanged() override;

 private:
  void drawSoon();
  void wakeUp();
  void draw();

  BatchView& drawn_;
  Env& env_;
  WindowThread::PostAfter postAfter_;
  std::function<bool()> running_;
  std::optional<std::pair<std::size_t, std::size_t>> rows_;  // gathered, not drawn yet
  bool summary_ = false;                                     // changed, not drawn yet
  bool shownRunning_ = false;                                // as last drawn
  bool wakeUpPosted_ = false;
  std::optional<Env::TimePoint> lastDrawn_;
  // What a posted wake-up reaches: it finds nothing once this view is gone.
  std::shared_ptr<PacedBatchView*> self_ = std::make_shared<PacedBatchView*>(this);
};

}  // namespace drovane
