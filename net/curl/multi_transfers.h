// The transfers in flight on one multi handle, used by one thread: each runs
// on an easy handle of its own (see easy_handle.h), and ends in a
// completion, its `done` and its outcome, for the caller to run once it has
// nothing of libcurl's in hand.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "net/curl/curl_transfer.h"
#include "net/curl/easy_handle.h"
#include "net/fetch_loop.h"

namespace drovane {

struct FetchCompletion {
  FetchLoop::FetchDone done;
  FetchOutcome outcome;
};

class MultiTransfers {
 public:
  // settings and trust serve every transfer and must outlive this, as must
  // the multi and share handles.
  MultiTransfers(CURLM* multi, CURLSH* share, const FetchSettings& settings, SharedTrustStore& trust);
  // Takes any transfer still in flight off the multi handle, unfinished.
  ~MultiTransfers();
  MultiTransfers(const MultiTransfers&) = delete;
  MultiTransfers& operator=(const MultiTransfers&) = delete;

  // Adds the transfer to the multi handle; libcurl starts it at its next
  // call. A transfer that libcurl cannot take ends at once, in the
  // completion returned. receiver must live until the transfer's completion
  // is taken.
  std::optional<FetchCompletion> start(const LinkParts& link, BodyReceiver& receiver, FetchLoop::FetchDone done);

  // The transfers libcurl has ended since the last call, taken off the
  // multi handle.
  std::vector<FetchCompletion> takeFinished();

  // Every transfer in flight, ended now, failed as a stopped one is.
  std::vector<FetchCompletion> endAll();

  bool empty() const { return inFlight_.empty(); }

 private:
  struct Transfer {
    FetchLoop::FetchDone done;
    PreparedTransfer prepared;
    std::unique_ptr<EasyHandle> handle;  // goes first: its options point into prepared
  };

  FetchCompletion finish(CURL* easy, CURLcode code);

  CURLM* const multi_;
  CURLSH* const share_;
  const FetchSettings& settings_;
  SharedTrustStore& trust_;
  std::unordered_map<CURL*, Transfer> inFlight_;
};

}  // namespace drovane
