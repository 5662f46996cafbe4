#include "ui/qt/batch_window_opener.h"

#include "env/real_env.h"

namespace drovane {

BatchWindowOpener::BatchWindowOpener(PageFetcher& fetcher, Clipboard& clipboard)
    : fetcher_(fetcher), clipboard_(clipboard), env_(realEnv()) {}

BatchWindowOpener::~BatchWindowOpener() = default;

BatchWindow& BatchWindowOpener::open(const BatchInputRequest& request) {
  if (!window_) {
    settings_ = std::make_unique<QtSettingsStore>();
    window_ = std::make_unique<BatchWindow>(fetcher_, clipboard_, *settings_, env_);
  }
  if (!request.file.isEmpty()) {
    window_->useFile(request.file);
  } else if (!request.text.isEmpty()) {
    window_->useText(request.text);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  return *window_;
}

}  // namespace drovane
