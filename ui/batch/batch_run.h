// One run of a batch window: some of its rows converted on a fetch loop,
// politely (see batch_settings.h), with retries, each repeated link fetched
// once, by the same engine as the command line's, driven from a thread of
// the run's own. The window's thread hears of each row as the run takes it
// and as its report comes, in updates
// gathered while the window was busy, so that a fast run costs the window
// one repaint a turn of its loop, not one a link.
//
// Thread safety: everything here is for the window's thread. The run's own
// threads reach the window only through WindowThread::post, and only while
// the BatchRun exists.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "batch/input_line.h"
#include "batch/link_report.h"
#include "env/env.h"
#include "net/polite_fetch_loop.h"
#include "ui/batch/batch_row.h"
#include "ui/batch/batch_settings.h"
#include "ui/runner/window_thread.h"

namespace drovane {

struct RowWork {
  std::size_t row;
  InputLine line;
};

struct RowUpdate {
  std::size_t row;
  RowState state;     // Fetching as the run takes it; then Converted or Failed
  LinkReport report;  // with Converted and Failed
};

class BatchRun {
 public:
  // Updates in the order they happened, and whether the run has ended
  // (every row reported, or no thread to be had).
  using Deliver = std::function<void(std::vector<RowUpdate> updates, bool ended)>;

  // Starts converting the rows of work on polite, which takes the settings'
  // politeness and which the run keeps alive until its links are done: a
  // run that is stopped lets its fetches in flight end on their own, and a
  // window's next run, on the same polite loop, counts them. env, and the
  // loop behind polite, must outlive every run's threads: a program joins
  // them through its env (stoppable_env.h) before its loop goes.
  BatchRun(std::vector<RowWork> work, const BatchSettings& settings, std::shared_ptr<PoliteFetchLoop> polite,
           WindowThread thread, Env& env, Deliver deliver);
  // Stops the run as stop() does, dropping what it has not delivered.
  ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  // False when the run's own thread could not be started.
  bool started() const { return started_; }

  // Takes no further row and delivers nothing more; gives the updates that
  // came but were not delivered yet. Rows still being fetched are left to
  // end on their own, unheard.
  std::vector<RowUpdate> stop();

 private:
  struct State;

  std::shared_ptr<State> state_;
  bool started_ = false;
};

}  // namespace drovane
