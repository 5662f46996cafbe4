// On Windows the process's client is WinINet.
#include "net/process_fetcher.h"
#include "net/wininet/wininet_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static const std::unique_ptr<PageFetcher> fetcher = makeProcessFetcher({});
  return *fetcher;
}

std::unique_ptr<PageFetcher> makeProcessFetcher(const FetchTimeouts& timeouts) {
  return std::make_unique<WinInetFetcher>(withTimeouts(FetchSettings{}, timeouts));
}

}  // namespace drovane
