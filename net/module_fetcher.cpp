#include "net/module_fetcher.h"

#include <dlfcn.h>

#include <iostream>
#include <utility>

#include "net/fetch_module.h"
#include "net/link_parts.h"

namespace drovane {
namespace {

// The module is never closed: its fetcher serves the rest of the process.
PageFetcher* openModuleFetcher(const std::string& moduleName) {
  void* const module = dlopen(moduleName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << "drovane: cannot load the HTTP client: " << dlerror() << "\n";
    return nullptr;
  }
  const auto entry = reinterpret_cast<FetchModuleEntryFunction>(dlsym(module, FetchModuleEntry));
  if (entry == nullptr) {
    std::cerr << "drovane: " << moduleName << " has no " << FetchModuleEntry << "\n";
    return nullptr;
  }
  return entry();
}

}  // namespace

ModuleFetcher::ModuleFetcher(std::string moduleName) : moduleName_(std::move(moduleName)) {}

PageFetcher* ModuleFetcher::moduleFetcher() {
  std::lock_guard lock(loadMutex_);
  if (moduleFetcher_ == nullptr) moduleFetcher_ = openModuleFetcher(moduleName_);
  return moduleFetcher_;
}

FetchOutcome ModuleFetcher::fetch(std::string_view url) {
  const FetchFailure linkFailure = prepareLink(url).failure;
  if (linkFailure != FetchFailure::None) return FetchOutcome{{}, linkFailure, 0};
  PageFetcher* const fetcher = moduleFetcher();
  if (fetcher == nullptr) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return fetcher->fetch(url);
}

}  // namespace drovane
