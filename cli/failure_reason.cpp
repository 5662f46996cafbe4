/*
 * Builds the one-line reasons a link did not convert. describeFailure puts an HTTP status prefix
 * in front of a cause text chosen by the failure's cause, and the other three functions give fixed
 * texts. The over-long-line text quotes LineReader's byte limit.
 */
#include "cli/failure_reason.h"

#include <string_view>

#include "cli/input_lines.h"
#include "convert/page_markers.h"

namespace drovane {
namespace {

// Any marker other than the share-id and user-key ones is called short-url; ShareIdMarker gives
// "share-id marker '" followed by the marker and "'".
std::string markerName(std::string_view marker) {
  std::string_view name = "short-url";
  if (marker == ShareIdMarker) name = "share-id";
  if (marker == UserKeyMarker) name = "user-key";
  return std::string(name) + " marker '" + std::string(marker) + "'";
}

bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

// "HTTP status 404, " in front of a reason, when the page came with an error.
std::string statusPrefix(long status) {
  // Status 0 means no answer came, so a fetch that never reached a server gets no prefix, and
  // neither does any 2xx status.
  if (status == 0 || isSuccessStatus(status)) return {};
  return "HTTP status " + std::to_string(status) + ", ";
}

std::string describeCause(const Failed& failed) {
  switch (failed.cause) {
    case FailureCause::FetchFailed: return "fetch failed: " + std::string(describeFetchFailure(failed.fetchFailure));
    case FailureCause::MarkerMissing: return markerName(failed.marker) + " not found in the page";
    case FailureCause::EmptyValue: return "no value after the " + markerName(failed.marker);
  }
  // Reached only when cause holds a value outside the enum's three.
  return "conversion failed";
}

}  // namespace

std::string describeFailure(const Failed& failed) { return statusPrefix(failed.httpStatus) + describeCause(failed); }

std::string describeEmptyInput() { return "empty input"; }

std::string describeUnknownDirection() {
  return "cannot tell the direction: the link's path is neither /s/... (short) nor /share/link (long); "
         "use s2l or l2s";
}

std::string describeTooLongLine() {
  return "line longer than " + std::to_string(LineReader::kMaxLineBytes) + " bytes";
}

}  // namespace drovane
