/*
 * Opens the HTTP client lazily under openMutex_ and hands the same one to every fetch. stop() sets
 * stopped_ under that lock, so no client is opened after it and one already open is stopped.
 */
#include "net/client_fetcher.h"

namespace drovane {

// The caller holds openMutex_. While openClient() gives nullptr, each call tries it again.
HttpClient* ClientFetcher::clientLocked() {
  if (client_ == nullptr) client_ = openClient();
  return client_;
}

std::variant<HttpClient*, FetchFailure> ClientFetcher::client() {
  std::lock_guard lock(openMutex_);
  if (stopped_) return FetchFailure::Stopped;
  if (HttpClient* const opened = clientLocked()) return opened;
  return FetchFailure::ClientUnavailable;
}

std::optional<MissingClient> ClientFetcher::missingClient() {
  std::lock_guard lock(openMutex_);
  if (clientLocked() != nullptr) return std::nullopt;
  return whyNoClient();
}

// Under the lock that opening takes, so that a client being opened now is
// stopped too once it is there.
void ClientFetcher::stop() {
  std::lock_guard lock(openMutex_);
  stopped_ = true;
  if (client_ != nullptr) client_->stopTransfers();
}

// The link is checked before the client is asked for, so a bad link opens none. get() runs outside
// the lock, which lets fetches overlap.
FetchOutcome ClientFetcher::fetchInto(std::string_view url, BodyReceiver& receiver) {
  const PreparedLink link = prepareLink(url);
  if (link.failure != FetchFailure::None) return FetchOutcome{{}, link.failure, 0};
  const std::variant<HttpClient*, FetchFailure> opened = client();
  if (const FetchFailure* failure = std::get_if<FetchFailure>(&opened)) return FetchOutcome{{}, *failure, 0};
  return std::get<HttpClient*>(opened)->get(link.parts, receiver);
}

}  // namespace drovane
