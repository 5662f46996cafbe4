#include "convert/link_direction.h"

#include "net/ascii_text.h"

namespace drovane {
namespace {

// The path of a link: what follows the host, up to the query or fragment.
// A link without "://" is read as host and path alone.
std::string_view pathOf(std::string_view link) {
  const std::size_t schemeEnd = link.find("://");
  const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  const std::size_t hostEnd = link.find_first_of("/?#", hostStart);
  if (hostEnd == std::string_view::npos || link[hostEnd] != '/') return {};
  const std::string_view rest = link.substr(hostEnd);
  return rest.substr(0, rest.find_first_of("?#"));
}

}  // namespace

std::optional<Direction> directionOfLink(std::string_view link) {
  const std::string_view path = pathOf(trimAsciiBlanks(link));
  if (path.starts_with("/s/")) return Direction::ShortToLong;
  if (path == "/share/link") return Direction::LongToShort;
  return std::nullopt;
}

}  // namespace drovane
