#include "convert/link_forms.h"

namespace drovane {

const std::string_view ShareHost = DROVANE_SHARE_HOST;

Text makeShortLink(std::string_view shareCode) {
  return joinTexts({"http://", ShareHost, "/s/", shareCode});
}

Text makeLongLink(std::string_view shareId, std::string_view userKey) {
  return joinTexts({"http://", ShareHost, "/share/link?shareid=", shareId, "&uk=", userKey});
}

}  // namespace drovane
