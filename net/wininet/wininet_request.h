// One GET over WinINet on an open root handle, from a cracked link to its
// outcome: connection, proxy settings, request, Content-Length, read loop.
// The body goes to a receiver as it arrives; reading stops as soon as the
// receiver wants no more. The connection and the request are closed on
// every path; the root handle stays open.
//
// A request can be stopped from another thread through `stopping`: it then
// ends, failed, before its next step or its next read. A step that is
// waiting already ends by its own time-out: WinINet allows no handle to be
// closed while another thread calls it.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <atomic>

#include "net/body_receiver.h"
#include "net/fetch_outcome.h"
#include "net/fetch_settings.h"
#include "net/wininet/wininet_link.h"

namespace drovane {

// Sets the waits of settings on a WinINet handle: connecting, and each send
// or receive. The whole fetch's limit is kept by the read loop.
void setTransferTimeouts(HINTERNET handle, const FetchSettings& settings);

FetchOutcome runRequest(HINTERNET root, const CrackedLink& link, const FetchSettings& settings,
                        BodyReceiver& receiver, const std::atomic<bool>& stopping);

}  // namespace drovane
