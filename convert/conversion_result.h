// The outcome of one link conversion: exactly one of EmptyInput, Failed and
// Converted. The window needs only which one it is (and the link); Failed also
// says why, so that the command-line tool can explain a failure.
#pragma once

#include <string_view>
#include <variant>

#include "net/fetch_outcome.h"
#include "text/text.h"

namespace drovane {

// The input held nothing but spaces; nothing was fetched.
struct EmptyInput {};

enum class FailureCause {
  FetchFailed,    // the page could not be fetched (whole), and lacks the marker
  MarkerMissing,  // the page came, but a marker is absent or within its first ten bytes
  EmptyValue,     // a marker is followed by no value, which would make a broken link
  ValueTooLong,   // a marker's value is longer than LongestMarkerValue: no real id, key or code
};

struct Failed {
  FailureCause cause = FailureCause::MarkerMissing;
  std::string_view marker;  // the marker that was missing, empty or too long; empty for FetchFailed
  FetchFailure fetchFailure = FetchFailure::None;
  long httpStatus = 0;  // the final answer's status, 0 when there was none
  FetchDetails fetchDetails{};
};

struct Converted {
  Text link;
};

using ConversionResult = std::variant<EmptyInput, Failed, Converted>;

}  // namespace drovane
