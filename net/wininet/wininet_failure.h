// Why a WinINet call failed, from its GetLastError code, in the terms of a
// fetch outcome.
#pragma once

#include <windows.h>

#include "net/fetch_outcome.h"

namespace drovane {

FetchFailure fetchFailureFor(DWORD error);

// Whether error is over the server's certificate, which the system does not
// trust: an unknown authority, another name, out of date or revoked.
bool isUntrustedCertificate(DWORD error);

// What error was, more closely than its failure: a refused connection or an
// untrusted certificate.
FailureDetail failureDetailFor(DWORD error);

}  // namespace drovane
