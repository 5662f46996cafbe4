// A PageFetcher whose client lives in a shared module (fetch_module.h), opened
// by the first fetch of a valid link. Loading libcurl with the two dozen
// libraries it needs is a good part of a window's start-up, although most
// starts fetch nothing for a while; so the window pays for it on its first
// conversion instead.
//
// A link that fails the checks gives its failure without the module being
// opened. When the module cannot be opened, the fetch fails with
// ClientUnavailable and the next fetch tries again.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "net/page_fetcher.h"

namespace drovane {

class ModuleFetcher : public PageFetcher {
 public:
  // modulePath is given to dlopen as it is.
  explicit ModuleFetcher(std::string modulePath);

  FetchOutcome fetch(std::string_view url) override;

 private:
  PageFetcher* moduleFetcher();

  const std::string modulePath_;
  std::mutex loadMutex_;
  PageFetcher* moduleFetcher_ = nullptr;
};

// The path of a module that lies at relativePath from the running program's
// folder; empty when that folder cannot be found. Modules are found from the
// program rather than along its run path, which dlopen does not follow when
// a sanitizer's runtime stands in for it.
std::string besideProgram(std::string_view relativePath);

}  // namespace drovane
