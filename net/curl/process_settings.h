// The settings of the process's own client, as the programs run it.
#pragma once

#include "net/fetch_settings.h"

namespace drovane {

// The defaults, trusting the certificates in the file SSL_CERT_FILE names
// when it is set and not empty, as OpenSSL's own tools do, and the system's
// otherwise.
FetchSettings processFetchSettings();

}  // namespace drovane
