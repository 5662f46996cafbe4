/*
 * Turns a URL into a fetch outcome: the link is checked first, then cracked by WinINet and limited
 * to HTTP and HTTPS, and finally run as one request on a shared root handle that is opened lazily
 * under a mutex.
 */
#include "net/wininet_fetcher.h"

#include <utility>

#include "net/link_parts.h"
#include "net/user_agent.h"
#include "net/wininet_link.h"
#include "net/wininet_request.h"

namespace drovane {

WinInetFetcher::WinInetFetcher(FetchSettings settings) : settings_(std::move(settings)) {}

HINTERNET WinInetFetcher::root() {
  std::lock_guard lock(rootMutex_);
  // A failed open leaves root_ empty, so the next fetch tries again instead of keeping the
  // failure.
  if (!root_) {
    root_.reset(InternetOpenA(FetchUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (root_) setTransferTimeouts(root_.get(), settings_);
  }
  return root_.get();
}

FetchOutcome WinInetFetcher::fetch(std::string_view url) {
  const PreparedLink prepared = prepareLink(url);
  if (prepared.failure != FetchFailure::None) return FetchOutcome{{}, prepared.failure, 0};
  const std::optional<CrackedLink> link = crackLink(linkForWinInet(prepared.parts));
  if (!link) return FetchOutcome{{}, FetchFailure::InvalidLink, 0};
  if (link->scheme != INTERNET_SCHEME_HTTP && link->scheme != INTERNET_SCHEME_HTTPS) {
    return FetchOutcome{{}, FetchFailure::UnsupportedScheme, 0};
  }
  const HINTERNET opened = root();
  if (opened == nullptr) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return runRequest(opened, *link, settings_);
}

}  // namespace drovane
