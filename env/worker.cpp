/*
 * A worker's thread is joined or handed to its env's release at most once; afterwards join and
 * letGo do nothing.
 */
#include "env/worker.h"

#include <utility>

namespace drovane {

Worker::Worker(std::thread thread, Release release) : thread_(std::move(thread)), release_(std::move(release)) {}

void Worker::join() {
  if (thread_.joinable()) thread_.join();
}

void Worker::letGo() {
  if (started()) release_(std::move(thread_));
}

}  // namespace drovane
