// The two forms in which the service names one public share.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

// Host of the service's web server; fixed when the program is built.
extern const std::string_view ShareHost;

// "http://" ShareHost "/s/" code
Text makeShortLink(std::string_view shareCode);

// "http://" ShareHost "/share/link?shareid=" id "&uk=" key
Text makeLongLink(std::string_view shareId, std::string_view userKey);

// The link to fetch for a link as written: the service's own host written
// without a scheme ("HOST/s/CODE", as posts show links) is fetched over
// http; any other text as it is.
std::string linkToFetch(std::string_view written);

}  // namespace drovane
