#include "net/module_fetcher.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "net/fetch_module.h"

namespace drovane {
namespace {

// The module is never closed: its client serves the rest of the process.
HttpClient* openModuleClient(const std::string& modulePath) {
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

HttpClient* ModuleFetcher::openClient() { return openModuleClient(modulePath_); }

std::string besideProgram(std::string_view relativePath) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / relativePath).lexically_normal().string();
}

}  // namespace drovane
