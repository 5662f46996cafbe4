// One GET over WinINet on an open root handle, from a cracked link to its
// outcome: connection, proxy settings, request, Content-Length, read loop.
// The connection and the request are closed on every path; the root handle
// stays open.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "net/fetch_outcome.h"
#include "net/fetch_settings.h"
#include "net/wininet_link.h"

namespace drovane {

FetchOutcome runRequest(HINTERNET root, const CrackedLink& link, const FetchSettings& settings);

}  // namespace drovane
