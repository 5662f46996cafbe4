/*
 * Default fetch settings, with the CA file taken from SSL_CERT_FILE when set.
 */
#include "net/curl/process_settings.h"

#include <cstdlib>

namespace drovane {

FetchSettings processFetchSettings() {
  FetchSettings settings;
  if (const char* file = std::getenv("SSL_CERT_FILE"); file != nullptr) settings.caFile = file;
  return settings;
}

}  // namespace drovane
