// The contract between a program and the shared module that holds its HTTP
// client: the module exports one C function under FetchModuleEntry that makes
// a new client, which the caller owns and deletes while the module is still
// loaded, or gives nullptr when none can be opened (a later call tries
// again).
#pragma once

#include "net/client_fetcher.h"
#include "net/fetch_loop.h"

namespace drovane {

inline constexpr char FetchModuleEntry[] = "drovane_module_http_client";

// A second function makes a new fetch loop for batches, which the caller
// owns and deletes while the module is still loaded, or gives nullptr.
inline constexpr char FetchLoopModuleEntry[] = "drovane_module_fetch_loop";

}  // namespace drovane
