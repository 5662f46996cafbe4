// The contract between the window and the shared module that holds its HTTP
// client: the module exports one C function under FetchModuleEntry that gives
// the module's fetcher, made on the first call and kept until the process
// ends.
#pragma once

#include "net/page_fetcher.h"

namespace drovane {

inline constexpr char FetchModuleEntry[] = "drovane_module_page_fetcher";

using FetchModuleEntryFunction = PageFetcher* (*)();

}  // namespace drovane
