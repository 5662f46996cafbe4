#include "convert/failure_reason.h"

#include <string_view>

#include "convert/page_markers.h"
#include "net/link_parts.h"

namespace drovane {
namespace {

std::string markerName(std::string_view marker) {
  std::string_view name = "short-url";
  if (marker == ShareIdMarker) name = "share-id";
  if (marker == UserKeyMarker) name = "user-key";
  return std::string(name) + " marker '" + std::string(marker) + "'";
}

// The value that follows a marker, as people call it.
std::string_view valueName(std::string_view marker) {
  if (marker == ShareIdMarker) return "share id";
  if (marker == UserKeyMarker) return "user key";
  return "share code";
}

std::string describeTooLongValue(std::string_view marker) {
  return std::string(valueName(marker)) + " longer than " + std::to_string(LongestMarkerValue) + " characters";
}

bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

// "HTTP status 404, " in front of a reason, when the page came with an error.
std::string statusPrefix(long status) {
  if (status == 0 || isSuccessStatus(status)) return {};
  return "HTTP status " + std::to_string(status) + ", ";
}

// A proxy given as [scheme://][user[:password]@]host[:port][/], without its
// credentials, which have no place in a message.
std::string proxyWithoutCredentials(std::string_view proxy) {
  const LinkPieces pieces = splitLink(proxy);
  if (!pieces.hasUserInfo) return std::string(proxy);
  return std::string(pieces.beforeAuthority) + std::string(pieces.hostAndPort) + std::string(pieces.rest);
}

// The "host:port" part of a proxy.
std::string_view proxyEndpoint(std::string_view proxy) { return splitLink(proxy).hostAndPort; }

// What the fetch tried to reach, as far as it said: "share.test:80",
// "share.test:80 through proxy http://proxy.test:3128", or "proxy
// http://proxy.test:3128" when the proxy itself was the peer or the only
// thing known; empty when it said nothing.
std::string peerName(const FetchDetails& details) {
  if (details.proxy.empty()) return details.peer;
  const std::string proxy = proxyWithoutCredentials(details.proxy);
  if (details.peer.empty() || details.peer == proxyEndpoint(proxy)) return "proxy " + proxy;
  return details.peer + " through proxy " + proxy;
}

// The failure in words, naming the peer where one is known.
std::string describeFetchStep(FetchFailure failure, const std::string& peer) {
  if (peer.empty()) return std::string(describeFetchFailure(failure));
  switch (failure) {
    case FetchFailure::ResolveFailed: return "cannot resolve " + peer;
    case FetchFailure::ConnectFailed: return "cannot connect to " + peer;
    case FetchFailure::TlsFailed: return "TLS handshake with " + peer + " failed";
    case FetchFailure::TimedOut: return "timed out talking to " + peer;
    case FetchFailure::TransferBroken: return "transfer from " + peer + " broken off";
    default: return std::string(describeFetchFailure(failure)) + " (" + peer + ")";
  }
}

std::string describeFetchFailed(const Failed& failed) {
  std::string reason = "fetch failed: " + describeFetchStep(failed.fetchFailure, peerName(failed.fetchDetails));
  if (!failed.fetchDetails.clientMessage.empty()) reason += ": " + failed.fetchDetails.clientMessage;
  return reason;
}

std::string describeCause(const Failed& failed) {
  switch (failed.cause) {
    case FailureCause::FetchFailed: return describeFetchFailed(failed);
    case FailureCause::MarkerMissing: return markerName(failed.marker) + " not found in the page";
    case FailureCause::EmptyValue: return "no value after the " + markerName(failed.marker);
    case FailureCause::ValueTooLong: return describeTooLongValue(failed.marker);
  }
  return "conversion failed";
}

}  // namespace

std::string describeFailure(const Failed& failed) { return statusPrefix(failed.httpStatus) + describeCause(failed); }

std::string describeWrongDirection(Direction linkForm) {
  return linkForm == Direction::ShortToLong ? "a short link given to l2s; convert it with s2l"
                                            : "a long link given to s2l; convert it with l2s";
}

std::string describeEmptyInput() { return "empty input"; }

std::string describeUnknownDirection() {
  return "cannot tell the direction: the link's path is neither /s/... (short) nor /share/link (long); "
         "use s2l or l2s";
}

std::string describeTooLongLine(std::size_t limit) {
  return "line longer than " + std::to_string(limit) + " bytes";
}

}  // namespace drovane
