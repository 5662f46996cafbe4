// The program's one batch window, made the first time it is asked for, so
// that the main window starts without it; its settings store is made with
// it, for the same reason.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "env/env.h"
#include "net/fetch_loop.h"
#include "ui/batch/batch_opening.h"
#include "ui/win32/batch_window.h"
#include "ui/win32/registry_settings_store.h"

namespace drovane {

class BatchWindowOpener {
 public:
  // loop and env must outlive the opener, and loop and env every run's
  // threads, which env starts (see BatchRun); the program gives a
  // BackgroundEnv, so that the runs work below the window's priority.
  // closed is told each time the user closes the window.
  BatchWindowOpener(HINSTANCE instance, FetchLoop& loop, Env& env, std::function<void()> closed);
  ~BatchWindowOpener();
  BatchWindowOpener(const BatchWindowOpener&) = delete;
  BatchWindowOpener& operator=(const BatchWindowOpener&) = delete;

  // Shows the batch window in front, with the links of the input's file or
  // text when it has one (a run going on keeps its rows). false when the
  // window cannot be made.
  bool open(const BatchOpening& input);

  // The batch window's keys, once it is made (see BatchWindow::handleKey).
  bool handleKey(const MSG& message);

 private:
  HINSTANCE instance_;
  FetchLoop& loop_;
  Env& env_;
  std::function<void()> closed_;
  std::unique_ptr<RegistrySettingsStore> settings_;  // outlives the window, which writes to it
  std::unique_ptr<BatchWindow> window_;
};

}  // namespace drovane
