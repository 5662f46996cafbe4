#include "net/client_fetcher.h"

namespace drovane {

HttpClient* ClientFetcher::clientLocked() {
  if (client_ == nullptr) client_ = openClient();
  return client_;
}

HttpClient* ClientFetcher::client() {
  std::lock_guard lock(openMutex_);
  if (stopped_) return nullptr;
  return clientLocked();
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

FetchOutcome ClientFetcher::fetchInto(std::string_view url, BodyReceiver& receiver) {
  const PreparedLink link = prepareLink(url);
  if (link.failure != FetchFailure::None) return FetchOutcome{{}, link.failure, 0};
  HttpClient* const opened = client();
  if (opened == nullptr) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return opened->get(link.parts, receiver);
}

}  // namespace drovane
