#include "net/module_fetcher.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "net/fetch_module.h"

namespace drovane {
namespace {

// What the module's entry made, or nullptr with the loader's words for why
// not.
template <typename Made>
struct OpenedModule {
  Made* made = nullptr;
  std::string why;
};

// The module is never closed: the code of what its entry makes, owned by
// the caller, must stay as long as that does.
template <typename Made>
OpenedModule<Made> openFromModule(const std::string& modulePath, const char* entryName) {
  if (modulePath.empty()) return {nullptr, "the program's folder is unknown"};
  void* const module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return {nullptr, dlerror()};
  const auto entry = reinterpret_cast<Made* (*)()>(dlsym(module, entryName));
  if (entry == nullptr) return {nullptr, modulePath + " has no " + entryName};
  Made* const made = entry();
  if (made == nullptr) return {nullptr, modulePath + " could not start its client"};
  return {made, {}};
}

}  // namespace

ModuleFetcher::ModuleFetcher(std::string modulePath) : modulePath_(std::move(modulePath)) {}

// Said once on standard error, not once a link: a window tells its user
// itself, and a batch would repeat the same line for every link.
HttpClient* ModuleFetcher::openClient() {
  OpenedModule opened = openFromModule<HttpClient>(modulePath_, FetchModuleEntry);
  if (opened.made != nullptr) {
    client_.reset(opened.made);
    return opened.made;
  }
  missing_ = {missingFileOf(modulePath_, opened.why)};
  if (!toldWhy_) std::cerr << "drovane: cannot load the HTTP client: " << opened.why << "\n";
  toldWhy_ = true;
  return nullptr;
}

std::unique_ptr<FetchLoop> ModuleFetcher::openLoop() {
  return std::unique_ptr<FetchLoop>(openFromModule<FetchLoop>(modulePath_, FetchLoopModuleEntry).made);
}

std::string besideProgram(std::string_view relativePath) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / relativePath).lexically_normal().string();
}

std::string missingFileOf(std::string_view modulePath, std::string_view loaderWords) {
  constexpr std::string_view CannotOpen = ": cannot open shared object file";
  const std::size_t end = loaderWords.find(CannotOpen);
  if (end == std::string_view::npos || end == 0) return std::string(modulePath);
  return std::string(loaderWords.substr(0, end));
}

}  // namespace drovane
