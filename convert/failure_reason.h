// Plain-English reasons for a link that did not convert, for people reading
// the tool's standard error and for scripts reading its JSON.
#pragma once

#include <cstddef>
#include <string>

#include "convert/conversion_result.h"
#include "convert/link_direction.h"

namespace drovane {

// Says what went wrong: the HTTP status when the answer was not a success;
// for a failed fetch, what happened in words a person can act on ("name
// share.test not found", "connection refused by share.test:80", "no answer
// from share.test within 30 s"), naming what it could not reach (host and
// port, and the proxy when the request went through one) and adding the HTTP
// client's own words where they tell more, each as far as the fetch reported
// them; for a page without what was sought, the marker that was missing or
// empty, or the value that was too long to be real.
std::string describeFailure(const Failed& failed);

// For a link of one form given to the command for the other: names its form
// and the command that converts it.
std::string describeWrongDirection(Direction linkForm);

std::string describeEmptyInput();
std::string describeUnknownDirection();
// For an input longer than `limit` bytes, which was not read whole.
std::string describeTooLongLine(std::size_t limit);

}  // namespace drovane
