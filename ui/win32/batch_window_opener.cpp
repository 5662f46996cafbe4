/*
 * Builds the batch window and its settings store on the first open and reuses them on every later
 * open. Each open shows the window, then loads the input's file, or else its text when that is not
 * empty.
 */
#include "ui/win32/batch_window_opener.h"

namespace drovane {

BatchWindowOpener::BatchWindowOpener(HINSTANCE instance, FetchLoop& loop, Env& env, std::function<void()> closed)
    : instance_(instance), loop_(loop), env_(env), closed_(std::move(closed)) {}

BatchWindowOpener::~BatchWindowOpener() = default;

bool BatchWindowOpener::open(const BatchOpening& input) {
  if (!window_) {
    if (!settings_) settings_ = std::make_unique<RegistrySettingsStore>();
    window_ = BatchWindow::create(instance_, loop_, *settings_, env_, closed_);
    // A failed creation leaves window_ null, so the next open tries again.
    if (!window_) return false;
  }
  window_->show();
  if (input.file) {
    window_->useFile(*input.file);
  } else if (!input.text.empty()) {
    window_->useText(input.text);
  }
  return true;
}

bool BatchWindowOpener::handleKey(const MSG& message) { return window_ && window_->handleKey(message); }

}  // namespace drovane
