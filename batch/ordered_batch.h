// Converts a batch of links on a fetch loop and hands the reports back in
// input order, each as soon as it and every one before it is done.
//
// A run has three threads, however many links are in flight: the caller's,
// which hands the reports to emit; one reader, which takes the links from
// their source (that may block, on a terminal) and passes each to the loop;
// and the loop's own, where every link is started and its report comes
// back. Up to `inFlight` links are between those two at once, whether they
// wait for their host's turn, for a retry or for their page.
//
// The reports done ahead of an earlier link wait in a buffer bounded by
// bytes (reorder_buffer.h): while a link stalls, the links after it go on,
// and only once their reports fill the buffer does the reader wait for it.
// So a batch of any length holds at most that many bytes of reports, beside
// the links in flight.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "batch/batch_item.h"
#include "batch/link_report.h"
#include "env/env.h"
#include "net/fetch_loop.h"

namespace drovane {

struct BatchProgress {
  std::size_t done = 0;               // reports handed back so far
  std::size_t read = 0;               // links taken from the source so far
  std::optional<std::size_t> total;  // the number of links, once the source ran dry
  bool nextReady = false;             // the next report is already waiting to be handed back
};

struct BatchSteps {
  // The next link, or nothing at the end. Called on the reader's thread.
  std::function<std::optional<BatchItem>()> next;
  // Converts a link: called on the loop's thread, in input order; done is
  // to run there, exactly once, inside this call or later.
  std::function<void(InputLine line, ReportDone done)> start;
  // Called on the calling thread only, in input order, with the payload
  // that came with the link.
  std::function<void(const LinkReport&, const std::any& payload, BatchProgress)> emit;
  // Optional: true when the batch is to stop early. No link is taken or
  // started after that, but the reports complete by then are still emitted,
  // as far as they follow each other in input order. Called from every
  // thread, and at least every StopCheckInterval while the batch waits for
  // a report.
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
  NoReader,  // the reader's thread could not be started; nothing was converted
};

// How many links a batch keeps in flight for each fetch its loop lets out at
// once (the loop bounds those, see net/polite_fetch_loop.h): a link waiting
// for its host's turn or for a retry holds no fetch, so while one host
// holds its links back the links after them are read and fetched from the
// other hosts.
inline constexpr int LinksPerFetch = 16;
int linksInFlightFor(int fetches);

// Runs the batch on loop, with up to inFlight (at least 1) links in flight;
// the reader's thread comes from env. The reports waiting for an earlier
// one hold at most about reorderBytes. Returns once no link of the batch is
// in flight any more.
BatchEnd runOrderedBatch(const BatchSteps& steps, FetchLoop& loop, int inFlight, Env& env,
                         std::size_t reorderBytes = DefaultReorderBytes);

}  // namespace drovane
