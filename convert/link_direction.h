// Which way a link converts, judged by its form.
#pragma once

#include <optional>
#include <string_view>

namespace drovane {

enum class Direction { ShortToLong, LongToShort };

// ShortToLong for a link whose path starts with "/s/", LongToShort for one
// whose path is "/share/link"; nothing for any other link. Blanks around the
// link are ignored, as the fetch ignores them. The scheme and host are not
// judged: fetching is what tells a good link from a bad one.
std::optional<Direction> directionOfLink(std::string_view link);

}  // namespace drovane
