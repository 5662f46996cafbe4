/*
 * Implements the WinINet page fetch. openClient makes the root handle that each request hangs off.
 * get rejects links that fail to crack, or that are not HTTP or HTTPS, before it runs one request.
 */
#include "net/wininet/wininet_fetcher.h"

#include <optional>
#include <utility>

#include "net/user_agent.h"
#include "net/wininet/wininet_link.h"
#include "net/wininet/wininet_request.h"

namespace drovane {

WinInetFetcher::WinInetFetcher(FetchSettings settings) : settings_(std::move(settings)) {}

HttpClient* WinInetFetcher::openClient() {
  // The root is opened for direct access; runRequest later sets the system proxy on it and on each
  // connection.
  root_.reset(InternetOpenA(FetchUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!root_) return nullptr;
  setTransferTimeouts(root_.get(), settings_);
  return this;
}

FetchOutcome WinInetFetcher::get(const LinkParts& parts, BodyReceiver& receiver) {
  const std::optional<CrackedLink> link = crackLink(linkForWinInet(parts));
  if (!link) return FetchOutcome{{}, FetchFailure::InvalidLink, 0};
  if (link->scheme != INTERNET_SCHEME_HTTP && link->scheme != INTERNET_SCHEME_HTTPS) {
    return FetchOutcome{{}, FetchFailure::UnsupportedScheme, 0};
  }
  // Passing stopping_ lets a request made after stop() end before it connects.
  return runRequest(root_.get(), *link, settings_, receiver, stopping_);
}

}  // namespace drovane
