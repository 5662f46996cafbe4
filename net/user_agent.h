// The user agent every fetch names, on every platform: the pages of the share
// service are served in the form this agent gets.
#pragma once

namespace drovane {

inline constexpr const char* FetchUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

}  // namespace drovane
