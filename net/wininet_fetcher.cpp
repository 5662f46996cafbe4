#include "net/wininet_fetcher.h"

#include <utility>

#include "net/link_parts.h"
#include "net/user_agent.h"
#include "net/wininet_link.h"
#include "net/wininet_request.h"

namespace drovane {
namespace {

void setTimeout(HINTERNET root, DWORD option, std::chrono::milliseconds timeout) {
  DWORD milliseconds = static_cast<DWORD>(timeout.count());
  InternetSetOptionA(root, option, &milliseconds, sizeof milliseconds);
}

// WinINet's time-outs are per wait: connecting, and each send or receive.
// The whole fetch's limit is kept by the read loop.
void setTimeouts(HINTERNET root, const FetchSettings& settings) {
  setTimeout(root, INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectTimeout);
  setTimeout(root, INTERNET_OPTION_SEND_TIMEOUT, settings.idleTimeout);
  setTimeout(root, INTERNET_OPTION_RECEIVE_TIMEOUT, settings.idleTimeout);
}

}  // namespace

WinInetFetcher::WinInetFetcher(FetchSettings settings) : settings_(std::move(settings)) {}

HINTERNET WinInetFetcher::root() {
  std::lock_guard lock(rootMutex_);
  if (!root_) {
    root_.reset(InternetOpenA(FetchUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (root_) setTimeouts(root_.get(), settings_);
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
