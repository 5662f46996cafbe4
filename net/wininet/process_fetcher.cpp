// On Windows the process's client is WinINet.
#include "env/real_env.h"
#include "net/process_fetcher.h"
#include "net/threaded_fetch_loop.h"
#include "net/wininet/wininet_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static const std::unique_ptr<PageFetcher> fetcher = makeProcessFetcher({});
  return *fetcher;
}

std::unique_ptr<PageFetcher> makeProcessFetcher(const FetchTimeouts& timeouts) {
  return std::make_unique<WinInetFetcher>(withTimeouts(FetchSettings{}, timeouts));
}

// Each fetch holds a thread of the loop while it runs.
std::unique_ptr<FetchLoop> makeProcessFetchLoop(const FetchTimeouts& timeouts) {
  return ThreadedFetchLoop::over(std::make_unique<WinInetFetcher>(withTimeouts(FetchSettings{}, timeouts)), realEnv());
}

}  // namespace drovane
