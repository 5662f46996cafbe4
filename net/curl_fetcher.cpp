/*
 * Fetches one page per call with libcurl. The link is checked before anything else; the shared
 * session is opened lazily under a mutex, and each fetch then runs one transfer on it.
 */
#include "net/curl_fetcher.h"

#include <utility>

#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "net/link_parts.h"

namespace drovane {

CurlFetcher::CurlFetcher(FetchSettings settings) : settings_(std::move(settings)) {}

CurlFetcher::~CurlFetcher() = default;

CurlSession* CurlFetcher::session() {
  std::lock_guard lock(sessionMutex_);
  // A failed open leaves session_ null, so the next fetch tries again; concurrent callers wait on
  // the lock.
  if (!session_) session_ = CurlSession::open();
  return session_.get();
}

FetchOutcome CurlFetcher::fetch(std::string_view url) {
  const PreparedLink link = prepareLink(url);
  // A bad link fails here without ever opening the session.
  if (link.failure != FetchFailure::None) return FetchOutcome{{}, link.failure, 0};
  CurlSession* const opened = session();
  if (opened == nullptr) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return runTransfer(link.parts, settings_, opened->share());
}

}  // namespace drovane
