/*
 * Tracks the transfers in flight on one multi handle, keyed by their easy handle. start prepares a
 * transfer and adds it, or hands back its failure at once. takeFinished drains libcurl's messages
 * first and then finishes each ended transfer; endAll finishes every one as aborted. Completions
 * are returned rather than run, so callers run each `done` with no libcurl call in progress.
 */
#include "net/curl/multi_transfers.h"

#include <utility>

namespace drovane {
namespace {

// A ClientUnavailable outcome with its other fields empty or zero.
FetchOutcome clientUnavailable() { return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0}; }

}  // namespace

MultiTransfers::MultiTransfers(CURLM* multi, CURLSH* share, const FetchSettings& settings, SharedTrustStore& trust)
    : multi_(multi), share_(share), settings_(settings), trust_(trust) {}

MultiTransfers::~MultiTransfers() {
  // Only takes the handles off the multi handle; no `done` runs, and the map then destroys each
  // Transfer.
  for (const auto& [easy, transfer] : inFlight_) curl_multi_remove_handle(multi_, easy);
}

std::optional<FetchCompletion> MultiTransfers::start(const LinkParts& link, BodyReceiver& receiver,
                                                     FetchLoop::FetchDone done) {
  auto handle = std::make_unique<EasyHandle>();
  if (!handle->attachTo(share_)) return FetchCompletion{std::move(done), clientUnavailable()};
  CURL* const easy = handle->easy();
  PreparedTransfer prepared(easy, handle->connections(), link, settings_, trust_, receiver);
  // On failure the easy handle is reset before prepared goes out of scope, because its options
  // point into prepared.
  if (!prepared.ready() || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    handle.reset();
    return FetchCompletion{std::move(done), clientUnavailable()};
  }
  // Keyed by the easy pointer, which libcurl's messages give back.
  inFlight_.emplace(easy, Transfer{std::move(done), std::move(prepared), std::move(handle)});
  return std::nullopt;
}

// Off the multi handle first: the outcome is read from a handle that is
// done with, as when a thread runs the transfer alone.
FetchCompletion MultiTransfers::finish(CURL* easy, CURLcode code) {
  // Precondition: easy is in inFlight_. extract keeps the Transfer alive in `ended` until this
  // returns, though it is already out of the map.
  auto ended = inFlight_.extract(easy);
  Transfer& transfer = ended.mapped();
  curl_multi_remove_handle(multi_, easy);
  return FetchCompletion{std::move(transfer.done), transfer.prepared.outcome(code)};
}

std::vector<FetchCompletion> MultiTransfers::takeFinished() {
  // Read out whole before any handle is removed, which ends the messages.
  std::vector<std::pair<CURL*, CURLcode>> ended;
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    // Messages for handles this object does not hold are skipped.
    if (message->msg == CURLMSG_DONE && inFlight_.contains(message->easy_handle)) ended.emplace_back(message->easy_handle, message->data.result);
  }
  std::vector<FetchCompletion> completions;
  completions.reserve(ended.size());
  for (const auto& [easy, code] : ended) completions.push_back(finish(easy, code));
  return completions;
}

std::vector<FetchCompletion> MultiTransfers::endAll() {
  std::vector<CURL*> running;
  running.reserve(inFlight_.size());
  // Keys are copied first because finish erases entries from the map.
  for (const auto& [easy, transfer] : inFlight_) running.push_back(easy);
  std::vector<FetchCompletion> completions;
  completions.reserve(running.size());
  // This code makes the outcome read as a stopped transfer.
  for (CURL* const easy : running) completions.push_back(finish(easy, CURLE_ABORTED_BY_CALLBACK));
  return completions;
}

}  // namespace drovane
