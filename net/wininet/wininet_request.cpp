#include "net/wininet/wininet_request.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/body_relay.h"
#include "net/content_length.h"
#include "net/retry_after.h"
#include "net/wininet/wininet_failure.h"
#include "net/wininet/wininet_handle.h"

namespace drovane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char AcceptHeader[] = "Accept: */*\r\n\r\n";
constexpr DWORD PlainRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

void noteFailure(DWORD error, FetchOutcome& outcome) {
  outcome.failure = fetchFailureFor(error);
  outcome.details.detail = failureDetailFor(error);
}

FetchOutcome failedWithLastError(FetchOutcome outcome) {
  noteFailure(GetLastError(), outcome);
  return outcome;
}

// Requests go through the proxy the system's settings name, with empty
// proxy credentials. Whether WinINet takes these is not checked: without
// them requests go straight to the host, which is what the settings would
// say when they name no proxy.
void useSystemProxy(HINTERNET root, HINTERNET connection) {
  INTERNET_PROXY_INFO proxy{INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr};
  InternetSetOptionA(root, INTERNET_OPTION_PROXY, &proxy, sizeof proxy);
  char empty[] = "";
  InternetSetOptionA(connection, INTERNET_OPTION_PROXY_USERNAME, empty, sizeof empty);
  InternetSetOptionA(connection, INTERNET_OPTION_PROXY_PASSWORD, empty, sizeof empty);
}

void setTimeout(HINTERNET handle, DWORD option, std::chrono::milliseconds timeout) {
  DWORD milliseconds = static_cast<DWORD>(timeout.count());
  InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

// The answer's Content-Length as text; nullopt when it is missing or does
// not fit the 32-byte buffer.
std::optional<std::string> contentLengthText(HINTERNET request) {
  char buffer[ContentLengthTextLimit] = {};
  DWORD length = sizeof buffer;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, buffer, &length, nullptr)) return std::nullopt;
  return std::string(buffer, length);
}

long statusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr)) return 0;
  return static_cast<long>(status);
}

// One read of up to a chunk, of only as many bytes as have arrived.
// InternetReadFile on its own waits until the whole chunk is there, and a
// connection that breaks meanwhile takes the bytes that had arrived with it;
// asking first how many are there keeps every byte received.
bool readAvailable(HINTERNET request, std::string& chunk, DWORD& count) {
  DWORD available = 0;
  if (!InternetQueryDataAvailable(request, &available, 0, 0)) return false;
  const DWORD wanted = std::min(available, static_cast<DWORD>(chunk.size()));
  count = 0;
  return wanted == 0 || InternetReadFile(request, chunk.data(), wanted, &count);
}

// Reads the body chunk by chunk, each passed on as it arrives, until the
// end, a failed read, the cap, the whole fetch's time limit, a stop or the
// receiver's "enough"; what arrived has been passed on in every case. A
// read that timed out waited the idle time for the server.
void readBody(HINTERNET request, const FetchSettings& settings, BodyReceiver& receiver,
              const std::atomic<bool>& stopping, FetchOutcome& outcome) {
  using enum ExpiredWait::Kind;
  const std::optional<std::string> lengthText = contentLengthText(request);
  BodyRelay relay(receiver, settings.bodyCap);
  if (lengthText) relay.onHeaderLine("Content-Length: " + *lengthText + "\r\n");
  std::string chunk(firstChunkSize(lengthText), '\0');
  const Clock::time_point deadline = Clock::now() + settings.totalTimeout;
  while (outcome.failure == FetchFailure::None && !outcome.stoppedEarly) {
    DWORD count = 0;
    if (!readAvailable(request, chunk, count)) {
      noteFailure(GetLastError(), outcome);
      if (outcome.failure == FetchFailure::TimedOut) outcome.details.expiredWait = {Silence, settings.idleTimeout};
    } else if (count == 0) {
      break;
    } else if (!relay.onBodyBytes(std::string_view(chunk.data(), count))) {
      outcome.stoppedEarly = relay.stoppedEarly();
      if (!outcome.stoppedEarly) outcome.failure = FetchFailure::BodyCapReached;
    } else if (Clock::now() > deadline) {
      outcome.failure = FetchFailure::TimedOut;
      outcome.details.expiredWait = {Total, settings.totalTimeout};
    } else if (stopping) {
      outcome.failure = FetchFailure::TransferBroken;
    }
  }
  // No status line at all, or fewer bytes than announced (unless the rest
  // was not wanted): the answer is broken, whatever bytes came.
  const bool broken = outcome.status == 0 || (relay.arrivedShort() && !outcome.stoppedEarly);
  if (outcome.failure == FetchFailure::None && broken) outcome.failure = FetchFailure::TransferBroken;
}

// The host and port the request last went to: after redirects, those of
// the link WinINet ended at.
std::string peerOf(HINTERNET request, const CrackedLink& link) {
  std::string url(TargetLimit + HostLimit + 64, '\0');
  DWORD length = static_cast<DWORD>(url.size());
  std::optional<CrackedLink> last;
  if (InternetQueryOptionA(request, INTERNET_OPTION_URL, url.data(), &length)) last = crackLink(url.c_str());
  const CrackedLink& reached = last ? *last : link;
  return reached.host + ":" + std::to_string(reached.port);
}

std::optional<std::chrono::seconds> retryAfterOf(HINTERNET request) {
  char buffer[64] = {};
  DWORD length = sizeof buffer;
  if (!HttpQueryInfoA(request, HTTP_QUERY_RETRY_AFTER, buffer, &length, nullptr)) return std::nullopt;
  return retryAfterFromText(std::string_view(buffer, length), std::chrono::system_clock::now());
}

}  // namespace

// Set on the root handle and on each request, since not every WinINet hands
// the root handle's settings down to its requests.
void setTransferTimeouts(HINTERNET handle, const FetchSettings& settings) {
  setTimeout(handle, INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectTimeout);
  setTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, settings.idleTimeout);
  setTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, settings.idleTimeout);
}

FetchOutcome runRequest(HINTERNET root, const CrackedLink& link, const FetchSettings& settings,
                        BodyReceiver& receiver, const std::atomic<bool>& stopping) {
  FetchOutcome outcome;
  outcome.details.peer = link.host + ":" + std::to_string(link.port);
  const InternetHandle connection(InternetConnectA(root, link.host.c_str(), link.port, link.user.c_str(),
                                                   link.password.c_str(), INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return failedWithLastError(outcome);
  useSystemProxy(root, connection.get());
  const DWORD flags = PlainRequestFlags | (link.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
  const InternetHandle request(
      HttpOpenRequestA(connection.get(), "GET", link.target.c_str(), "HTTP/1.0", nullptr, nullptr, flags, 0));
  if (!request) return failedWithLastError(outcome);
  setTransferTimeouts(request.get(), settings);
  // WinINet connects here, so that this is the first step that waits.
  if (stopping) return FetchOutcome{{}, FetchFailure::TransferBroken, 0};
  if (!HttpSendRequestA(request.get(), AcceptHeader, sizeof AcceptHeader - 1, nullptr, 0)) {
    return failedWithLastError(outcome);
  }
  outcome.status = statusCode(request.get());
  outcome.details.peer = peerOf(request.get(), link);
  outcome.details.retryAfter = retryAfterOf(request.get());
  readBody(request.get(), settings, receiver, stopping, outcome);
  return outcome;
}

}  // namespace drovane
