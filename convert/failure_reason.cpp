#include "convert/failure_reason.h"

#include <string_view>

#include "convert/page_markers.h"
#include "net/link_parts.h"
#include "text/seconds_text.h"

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

// "share.test" of "share.test:80", "[::1]" of "[::1]:443".
std::string hostOf(std::string_view endpoint) {
  const std::size_t colon = endpoint.rfind(':');
  const bool portFollows = colon != std::string_view::npos && endpoint.find(']', colon) == std::string_view::npos;
  return std::string(portFollows ? endpoint.substr(0, colon) : endpoint);
}

// What the fetch tried to reach, as far as it said: its "host:port" and
// host, and how a proxy came into it, as words to follow the reason: "
// through proxy http://proxy.test:3128", or " (the proxy)" when the proxy
// itself was the peer or the only thing known. A name that would not
// resolve through a proxy is the proxy's: the proxy resolves the rest.
struct Peer {
  std::string endpoint;
  std::string host;
  std::string proxyNote;
};

Peer peerOf(FetchFailure failure, const FetchDetails& details) {
  if (details.proxy.empty()) return {details.peer, hostOf(details.peer), {}};
  const std::string proxy = proxyWithoutCredentials(details.proxy);
  const std::string_view endpoint = proxyEndpoint(proxy);
  if (details.peer.empty() || details.peer == endpoint || failure == FetchFailure::ResolveFailed) {
    return {std::string(endpoint), hostOf(endpoint), " (the proxy)"};
  }
  return {details.peer, hostOf(details.peer), " through proxy " + proxy};
}

// A wait that ran out, saying how long it was: a server that never
// answered, or one that stopped part way (its status had come).
std::string describeExpiredWait(const ExpiredWait& wait, const std::string& host, long status) {
  const std::string length = secondsText(wait.length) + " s";
  if (status == 0 || wait.kind == ExpiredWait::Kind::Connect) return "no answer from " + host + " within " + length;
  if (wait.kind == ExpiredWait::Kind::Silence) return host + " stopped sending for " + length;
  return host + " did not send the whole page within " + length;
}

std::string withClientWords(std::string reason, const FetchDetails& details) {
  if (!details.clientMessage.empty()) reason += ": " + details.clientMessage;
  return reason;
}

std::string describeTlsFailure(const Peer& peer, const FetchDetails& details) {
  switch (details.detail) {
    case FailureDetail::NotTls:
      return "TLS handshake failed: the server at " + peer.endpoint + " does not speak TLS (plain HTTP?)" +
             peer.proxyNote;
    case FailureDetail::CertificateUntrusted:
      return withClientWords("certificate not trusted for " + peer.host + peer.proxyNote, details);
    default: return withClientWords("TLS handshake with " + peer.endpoint + " failed" + peer.proxyNote, details);
  }
}

std::string describeConnectFailure(const Peer& peer, const FetchDetails& details) {
  if (details.detail == FailureDetail::ConnectionRefused) {
    return "connection refused by " + peer.endpoint + peer.proxyNote;
  }
  return withClientWords("cannot connect to " + peer.endpoint + peer.proxyNote, details);
}

std::string describeTimeOut(const Peer& peer, const FetchDetails& details, long status) {
  if (!details.expiredWait) return "timed out talking to " + peer.endpoint + peer.proxyNote;
  return describeExpiredWait(*details.expiredWait, peer.host, status) + peer.proxyNote;
}

// The failure in words, naming the peer, with the HTTP client's own words
// where they add to them.
std::string describeFetchFailed(const Failed& failed) {
  const FetchDetails& details = failed.fetchDetails;
  if (details.peer.empty() && details.proxy.empty()) {
    return withClientWords("fetch failed: " + std::string(describeFetchFailure(failed.fetchFailure)), details);
  }
  const Peer peer = peerOf(failed.fetchFailure, details);
  switch (failed.fetchFailure) {
    case FetchFailure::ResolveFailed: return "name " + peer.host + " not found" + peer.proxyNote;
    case FetchFailure::ConnectFailed: return describeConnectFailure(peer, details);
    case FetchFailure::TlsFailed: return describeTlsFailure(peer, details);
    case FetchFailure::TimedOut: return describeTimeOut(peer, details, failed.httpStatus);
    case FetchFailure::TransferBroken:
      return withClientWords("transfer from " + peer.endpoint + " broken off" + peer.proxyNote, details);
    default:
      return withClientWords(std::string(describeFetchFailure(failed.fetchFailure)) + " (" + peer.endpoint +
                                 peer.proxyNote + ")",
                             details);
  }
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
