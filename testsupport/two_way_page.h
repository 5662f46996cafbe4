// Test data for the window's commands: a page that carries the markers of
// both directions, so that either conversion reads its link out of it, and
// the two links it gives.
#pragma once

#include <string>

#include "convert/link_forms.h"
#include "convert/page_markers.h"

namespace drovane::testing {

inline const std::string TwoWayPage = "<html><script>" + std::string(ShareIdMarker) + "777\";" +
                                      std::string(UserKeyMarker) + "888\";{\"" + std::string(ShortUrlMarker) +
                                      "Zx9Yw8Vu\"}";
inline const std::string LongLinkFromPage = makeLongLink("777", "888");
inline const std::string ShortLinkFromPage = makeShortLink("Zx9Yw8Vu");

}  // namespace drovane::testing
