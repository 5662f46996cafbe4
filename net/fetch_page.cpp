/*
 * Gives the body of the shared fetcher's outcome, dropping the failure and status.
 */
#include "net/fetch_page.h"

namespace drovane {

Bytes fetchPage(std::string_view url) { return processFetcher().fetch(url).body; }

}  // namespace drovane
