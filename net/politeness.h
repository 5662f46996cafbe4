// How a batch treats each host it fetches from.
#pragma once

#include <optional>

namespace drovane {

struct Politeness {
  std::optional<int> perHost;  // fetches in flight to one host; none: only inFlight bounds them
  std::optional<double> rate;  // fetch starts a second to one host; none: no bound
  std::optional<int> inFlight = std::nullopt;  // fetches in flight to all hosts together; none: no bound
};

}  // namespace drovane
