// Plain-English reasons for a link that did not convert, for people reading
// the tool's standard error and for scripts reading its JSON.
#pragma once

#include <string>

#include "convert/conversion_result.h"

namespace drovane {

// Says what went wrong, naming the marker when one was missing or empty, and
// the HTTP status when the answer was not a success.
std::string describeFailure(const Failed& failed);

std::string describeEmptyInput();
std::string describeUnknownDirection();
std::string describeTooLongLine();

}  // namespace drovane
