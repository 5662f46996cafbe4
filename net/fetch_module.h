// The contract between a program and the shared module that holds its HTTP
// client: the module exports one C function under FetchModuleEntry that gives
// the module's client, or nullptr when it cannot be opened (a later call
// tries again). The client serves until the process ends.
#pragma once

#include "net/client_fetcher.h"

namespace drovane {

inline constexpr char FetchModuleEntry[] = "drovane_module_http_client";

using FetchModuleEntryFunction = HttpClient* (*)();

}  // namespace drovane
