/*
 * Makes the wrapped loop once, under the mutex, and carries an earlier stop over to it.
 */
#include "net/first_use_fetch_loop.h"

namespace drovane {

FetchLoop& FirstUseFetchLoop::opened() {
  std::lock_guard lock(mutex_);
  if (!loop_) {
    loop_ = open_();
    if (stopped_) loop_->stop();
  }
  return *loop_;
}

void FirstUseFetchLoop::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (loop_) loop_->stop();
}

}  // namespace drovane
