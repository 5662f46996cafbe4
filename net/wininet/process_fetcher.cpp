// On Windows the process's client is WinINet.
#include "net/fetch_page.h"
#include "net/wininet/wininet_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static WinInetFetcher fetcher;
  return fetcher;
}

}  // namespace drovane
