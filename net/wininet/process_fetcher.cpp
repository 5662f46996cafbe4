// On Windows the process's client is WinINet.
#include "net/process_fetcher.h"
#include "net/wininet/wininet_fetcher.h"

namespace drovane {

PageFetcher& processFetcher() {
  static WinInetFetcher fetcher;
  return fetcher;
}

}  // namespace drovane
