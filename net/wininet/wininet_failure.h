// Why a WinINet call failed, from its GetLastError code, in the terms of a
// fetch outcome.
#pragma once

#include <windows.h>

#include "net/fetch_outcome.h"

namespace drovane {

FetchFailure fetchFailureFor(DWORD error);

}  // namespace drovane
