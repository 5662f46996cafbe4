// Converts a batch of links on a fixed pool of worker threads and hands the
// reports back in input order, each as soon as it and every one before it is
// done. The reports done ahead of an earlier link wait in a buffer bounded by
// bytes (reorder_buffer.h): while a link stalls, the workers go on with the
// links after it, and only once their reports fill the buffer do they wait
// for it. So a batch of any length holds at most that many bytes of reports,
// beside the links in flight.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "batch/batch_item.h"
#include "batch/link_report.h"
#include "env/env.h"

namespace drovane {

struct BatchProgress {
  std::size_t done = 0;               // reports handed back so far
  std::size_t read = 0;               // links taken from the source so far
  std::optional<std::size_t> total;  // the number of links, once the source ran dry
  bool nextReady = false;             // the next report is already waiting to be handed back
};

struct BatchSteps {
  // The next link, or nothing at the end. Called by one worker at a time.
  std::function<std::optional<BatchItem>()> next;
  // Called by the workers concurrently.
  std::function<LinkReport(const InputLine&)> convert;
  // Called on the calling thread only, in input order, with the payload
  // that came with the link.
  std::function<void(const LinkReport&, const std::any& payload, BatchProgress)> emit;
  // Optional: true when the batch is to stop early. No link is taken after
  // that, but the reports complete by then are still emitted, as far as they
  // follow each other in input order. Called from every thread, and at least
  // every StopCheckInterval while the batch waits for a report.
  std::function<bool()> stopRequested = {};
  // Optional: called on the calling thread when the batch stopped early,
  // after its last emit and before it waits for the conversions in flight, so
  // that the process can end without waiting for them.
  std::function<void()> stopped = {};
};

inline constexpr std::chrono::milliseconds StopCheckInterval{50};

// The reports that may wait for an earlier one: room for some hundred
// thousand links' reports, while one slow server holds back its own links.
inline constexpr std::size_t DefaultReorderBytes = std::size_t{64} << 20;

enum class BatchEnd {
  Finished,  // every link was converted and emitted
  Stopped,   // stopRequested ended it early
  NoWorker,  // not even one worker thread could be started; nothing was converted
};

// Runs the batch on `workers` threads (at least 1) that env starts; with
// fewer when env has fewer to give. The reports waiting for an earlier one
// hold at most about reorderBytes.
BatchEnd runOrderedBatch(const BatchSteps& steps, int workers, Env& env,
                         std::size_t reorderBytes = DefaultReorderBytes);

}  // namespace drovane
