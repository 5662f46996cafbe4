/*
 * Builds the service's two link forms over http on ShareHost, and adds a scheme to a link written
 * on that host without one.
 */
#include "convert/link_forms.h"

#include "text/ascii_text.h"

namespace drovane {

const std::string_view ShareHost = DROVANE_SHARE_HOST;

Text makeShortLink(std::string_view shareCode) {
  return joinTexts({"http://", ShareHost, "/s/", shareCode});
}

Text makeLongLink(std::string_view shareId, std::string_view userKey) {
  return joinTexts({"http://", ShareHost, "/share/link?shareid=", shareId, "&uk=", userKey});
}

std::string linkToFetch(std::string_view written) {
  const std::string_view link = trimAsciiBlanks(written);
  static const std::string host = asciiLowered(ShareHost);
  const bool hostAlone = startsWithIgnoringAsciiCase(link, host) &&
                         link.substr(ShareHost.size()).starts_with('/');
  return hostAlone ? "http://" + std::string(link) : std::string(written);
}

}  // namespace drovane
