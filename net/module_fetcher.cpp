#include "net/module_fetcher.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "net/fetch_module.h"
#include "net/link_parts.h"

namespace drovane {
namespace {

// The module is never closed: its fetcher serves the rest of the process.
PageFetcher* openModuleFetcher(const std::string& modulePath) {
  if (modulePath.empty()) {
    std::cerr << "drovane: cannot find the HTTP client: the program's folder is unknown\n";
    return nullptr;
  }
  void* const module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << "drovane: cannot load the HTTP client: " << dlerror() << "\n";
    return nullptr;
  }
  const auto entry = reinterpret_cast<FetchModuleEntryFunction>(dlsym(module, FetchModuleEntry));
  if (entry == nullptr) {
    std::cerr << "drovane: " << modulePath << " has no " << FetchModuleEntry << "\n";
    return nullptr;
  }
  return entry();
}

}  // namespace

ModuleFetcher::ModuleFetcher(std::string modulePath) : modulePath_(std::move(modulePath)) {}

PageFetcher* ModuleFetcher::moduleFetcher() {
  std::lock_guard lock(loadMutex_);
  if (moduleFetcher_ == nullptr) moduleFetcher_ = openModuleFetcher(modulePath_);
  return moduleFetcher_;
}

FetchOutcome ModuleFetcher::fetch(std::string_view url) {
  const FetchFailure linkFailure = prepareLink(url).failure;
  if (linkFailure != FetchFailure::None) return FetchOutcome{{}, linkFailure, 0};
  PageFetcher* const fetcher = moduleFetcher();
  if (fetcher == nullptr) return FetchOutcome{{}, FetchFailure::ClientUnavailable, 0};
  return fetcher->fetch(url);
}

std::string besideProgram(std::string_view relativePath) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / relativePath).lexically_normal().string();
}

}  // namespace drovane
