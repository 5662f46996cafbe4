// A length of time as people write seconds: "30", "2.5", "0.001".
#pragma once

#include <chrono>
#include <string>

namespace drovane {

// The seconds of length, to the millisecond, without trailing zeros.
std::string secondsText(std::chrono::milliseconds length);

}  // namespace drovane
