// A PageFetcher whose client lives in a shared module (fetch_module.h), opened
// by the first fetch of a valid link, so that a program that may not fetch
// for a while starts without loading the client's libraries (see the speed
// section of README.md). A link that fails the checks gives its failure
// without the module being opened. When the module cannot be opened, the
// fetch fails with ClientUnavailable and the next fetch tries again;
// missingClient() names the file that could not be loaded. The client is
// the fetcher's own and goes with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/client_fetcher.h"
#include "net/fetch_loop.h"

namespace drovane {

class ModuleFetcher : public ClientFetcher {
 public:
  // modulePath is given to dlopen as it is.
  explicit ModuleFetcher(std::string modulePath);

  // A fetch loop from the same module, for batches, with a client of its
  // own; nullptr when the module or its loop cannot be opened (the fetches
  // of this fetcher then say why). Thread-safe.
  std::unique_ptr<FetchLoop> openLoop();

 private:
  HttpClient* openClient() override;
  MissingClient whyNoClient() const override { return missing_; }

  const std::string modulePath_;
  std::unique_ptr<HttpClient> client_;  // once opened; the fetch module's
  MissingClient missing_;  // why the last opening failed; under ClientFetcher's lock
  bool toldWhy_ = false;   // the first failure was written to standard error; under the same lock
};

// The path of a module that lies at relativePath from the running program's
// folder; empty when that folder cannot be found. Modules are found from the
// program rather than along its run path, which dlopen does not follow when
// a sanitizer's runtime stands in for it.
std::string besideProgram(std::string_view relativePath);

// The file dlopen could not load, from its words (dlerror()) for a failure to
// open modulePath: a library the module needs when the words name one that
// cannot be opened, else the module itself.
std::string missingFileOf(std::string_view modulePath, std::string_view loaderWords);

}  // namespace drovane
