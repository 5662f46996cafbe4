// The fetch that every HTTP client shares. The link is checked and prepared
// once (nothing goes out for a bad one); the client is opened by the first
// fetch that gets past the check and serves every later fetch; a client that
// cannot be opened fails the fetch with ClientUnavailable, and the next fetch
// tries again. A program that ends stops the fetcher, so that the threads it
// fetches on end with it rather than waiting for slow servers.
#pragma once

#include <mutex>
#include <string_view>
#include <variant>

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
  // Ends the calls of get() in flight as soon as the client can, and every
  // later call at once, with a failure. For good: a stopped client stays so.
  virtual void stopTransfers() = 0;
};

class ClientFetcher : public StreamingFetcher {
 public:
  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) final;
  std::optional<MissingClient> missingClient() final;

  // Ends the fetches in flight as soon as the client can (see HttpClient),
  // and fails every later one at once with Stopped, opening no client.
  // Thread-safe; for good.
  void stop();

 protected:
  // The client, or nullptr when it cannot be opened. Called one at a time,
  // until it gives a client; that client must live as long as the fetcher.
  virtual HttpClient* openClient() = 0;
  // Why the last openClient() gave nothing; called right after it, under
  // the same lock. By default no file is to blame.
  virtual MissingClient whyNoClient() const { return {}; }

 private:
  // The client to fetch with, or why there is none.
  std::variant<HttpClient*, FetchFailure> client();
  HttpClient* clientLocked();

  std::mutex openMutex_;
  HttpClient* client_ = nullptr;
  bool stopped_ = false;  // under openMutex_
};

}  // namespace drovane
