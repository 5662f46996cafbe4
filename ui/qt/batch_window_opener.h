// The program's one batch window, made the first time it is asked for, so
// that the main window starts without it. Its settings store is made with
// it, for the same reason.
#pragma once

#include <memory>

#include "env/env.h"
#include "net/fetch_loop.h"
#include "ui/batch/batch_opening.h"
#include "ui/clipboard/clipboard.h"
#include "ui/qt/batch_window.h"
#include "ui/qt/qt_settings_store.h"

namespace drovane {

class BatchWindowOpener {
 public:
  // loop, clipboard and env must outlive the opener, and loop and env
  // every run's threads, which env starts (see BatchRun). The programs give
  // a BackgroundEnv, so that the runs work below the window's priority.
  BatchWindowOpener(FetchLoop& loop, Clipboard& clipboard, Env& env);
  ~BatchWindowOpener();
  BatchWindowOpener(const BatchWindowOpener&) = delete;
  BatchWindowOpener& operator=(const BatchWindowOpener&) = delete;

  // Shows the batch window in front, with the request's input when it has
  // one (a run going on keeps its rows).
  BatchWindow& open(const BatchOpening& request);

  // The window, once made.
  BatchWindow* window() const { return window_.get(); }

 private:
  FetchLoop& loop_;
  Clipboard& clipboard_;
  Env& env_;
  std::unique_ptr<QtSettingsStore> settings_;
  std::unique_ptr<BatchWindow> window_;
};

}  // namespace drovane
