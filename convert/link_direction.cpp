#include "convert/link_direction.h"

#include "text/ascii_text.h"
#include "net/link_parts.h"

namespace drovane {
namespace {

// The path of a link: what follows the host, up to the query or fragment.
// A link without "://" is read as host and path alone.
std::string_view pathOf(std::string_view link) {
  const std::string_view rest = splitLink(link).rest;
  if (!rest.starts_with('/')) return {};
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
