// The fetch that every HTTP client shares. The link is checked and prepared
// once (nothing goes out for a bad one); the client is opened by the first
// fetch that gets past the check and serves every later fetch; a client that
// cannot be opened fails the fetch with ClientUnavailable, and the next fetch
// tries again.
#pragma once

#include <mutex>
#include <string_view>

#include "net/link_parts.h"
#include "net/page_fetcher.h"

namespace drovane {

// An opened HTTP client: one GET of a prepared link per call, with the body
// handed to the receiver as it arrives. Calls may come from several threads
// at once.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual FetchOutcome get(const LinkParts& link, BodyReceiver& receiver) = 0;
};

class ClientFetcher : public StreamingFetcher {
 public:
  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) final;
  std::optional<MissingClient> missingClient() final;

 protected:
  // The client, or nullptr when it cannot be opened. Called one at a time,
  // until it gives a client; that client must live as long as the fetcher.
  virtual HttpClient* openClient() = 0;
  // Why the last openClient() gave nothing; called right after it, under
  // the same lock. By default no file is to blame.
  virtual MissingClient whyNoClient() const { return {}; }

 private:
  HttpClient* client();
  HttpClient* clientLocked();

  std::mutex openMutex_;
  HttpClient* client_ = nullptr;
};

}  // namespace drovane
