/*
 * Makes the batch window and its settings store on the first open only. Each open then passes on
 * the request's file, or else any non-empty text, and brings the window to the front.
 */
#include "ui/qt/batch_window_opener.h"

#include "ui/qt/qt_paths.h"

namespace drovane {

BatchWindowOpener::BatchWindowOpener(FetchLoop& loop, Clipboard& clipboard, Env& env)
    : loop_(loop), clipboard_(clipboard), env_(env) {}

BatchWindowOpener::~BatchWindowOpener() = default;

BatchWindow& BatchWindowOpener::open(const BatchOpening& request) {
  if (!window_) {
    settings_ = std::make_unique<QtSettingsStore>();
    window_ = std::make_unique<BatchWindow>(loop_, clipboard_, *settings_, env_);
  }
  if (request.file) {
    window_->useFile(fromPath(*request.file));
  } else if (!request.text.empty()) {
    window_->useText(QString::fromStdString(request.text));
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  return *window_;
}

}  // namespace drovane
