// Converts a batch of links on a fixed pool of worker threads and hands the
// reports back in input order, each as soon as it and every one before it is
// done. Links are taken from the source only as the output catches up, so a
// batch of any length holds at most a few reports per worker at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "cli/input_lines.h"
#include "cli/link_report.h"

namespace drovane {

struct BatchProgress {
  std::size_t done = 0;  // reports handed back so far
  std::size_t read = 0;  // links taken from the source so far
};

struct BatchSteps {
  // The next link, or nothing at the end. Called by one worker at a time.
  std::function<std::optional<InputLine>()> next;
  // Called by the workers concurrently.
  std::function<LinkReport(const InputLine&)> convert;
  // Called on the calling thread only, in input order.
  std::function<void(const LinkReport&, BatchProgress)> emit;
};

// Runs the batch with `workers` threads (at least 1). False when not even one
// worker thread could be started; nothing was converted then.
bool runOrderedBatch(const BatchSteps& steps, int workers);

}  // namespace drovane
