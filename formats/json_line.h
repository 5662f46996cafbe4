// A link report as one line of JSON, for scripts.
#pragma once

#include <string>

#include "batch/link_report.h"

namespace drovane {

// {"input":..., "outcome":"converted"|"empty_input"|"failed", "link":..., "reason":..., "status":...,
// "attempts":...} with null for a link or reason that is absent and for a status of 0, and no
// line end. A password in the input is shown as ***. Bytes that are not UTF-8 (such as GBK) are replaced by U+FFFD so
// that the line is always valid JSON.
std::string jsonLine(const LinkReport& report);

}  // namespace drovane
