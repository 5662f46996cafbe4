// The seam between the conversions and the network: anything that can fetch
// the page a link names. The program uses the libcurl client on Linux and the
// WinINet client on Windows; tests use fakes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/body_receiver.h"
#include "net/fetch_outcome.h"

namespace drovane {

// What keeps a fetcher from sending anything at all: a file its HTTP client
// is loaded from, or one that file needs, could not be loaded.
struct MissingClient {
  std::string file;  // as the system names it (UTF-8 on Linux); empty when no file is to blame
};

class PageFetcher {
 public:
  virtual ~PageFetcher() = default;

  // One HTTP GET of url, the link exactly as the user gave it, with the
  // final answer's whole body in the outcome. Never throws.
  // Implementations must allow calls from several threads at once.
  virtual FetchOutcome fetch(std::string_view url) = 0;

  // The same GET, with the body handed to receiver as it arrives instead of
  // kept: the outcome's body stays empty. When the receiver wants no more,
  // the fetch stops and its outcome says so (stoppedEarly) with no failure.
  // The default serves fetchers that hold a whole page anyway, such as
  // fakes: it hands the body of fetch(url) over in one piece.
  virtual FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver);

  // Nothing when fetches can go out, opening the HTTP client if it was not
  // open yet; else what keeps them from it, so that a window can say so
  // before its user asks for a fetch. The default serves fetchers whose
  // client is always there, such as fakes.
  virtual std::optional<MissingClient> missingClient() { return std::nullopt; }
};

// A fetcher whose client delivers the body as it arrives; fetch(url)
// collects it from fetchInto.
class StreamingFetcher : public PageFetcher {
 public:
  FetchOutcome fetch(std::string_view url) final;
  FetchOutcome fetchInto(std::string_view url, BodyReceiver& receiver) override = 0;
};

}  // namespace drovane
