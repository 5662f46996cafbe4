// The two forms in which the service names one public share.
#pragma once

#include <string_view>

#include "text/text.h"

namespace drovane {

// Host of the service's web server; fixed when the program is built.
extern const std::string_view ShareHost;

// "http://" ShareHost "/s/" code
Text makeShortLink(std::string_view shareCode);

// "http://" ShareHost "/share/link?shareid=" id "&uk=" key
Text makeLongLink(std::string_view shareId, std::string_view userKey);

}  // namespace drovane
