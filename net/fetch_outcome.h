// What one page fetch brought back, and why it stopped short when it did.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace drovane {

enum class FetchFailure {
  None,               // the body was read to its end
  EmptyLink,          // nothing to fetch; nothing was sent
  InvalidLink,        // not an absolute link, a part too long, or a control byte in it; nothing was sent
  UnsupportedScheme,  // neither http nor https (also as a redirect target)
  ClientUnavailable,  // the HTTP client could not be started
  ResolveFailed,      // the host name (or the proxy's) did not resolve
  ConnectFailed,      // the connection was refused or could not be made
  TlsFailed,          // handshake failed or the certificate was rejected
  TimedOut,           // connecting, waiting for data or the whole fetch took too long
  TooManyRedirects,
  BodyCapReached,     // the body passed the size cap; the body holds the part before it
  TransferBroken,     // the connection broke or the answer was malformed
  Stopped,            // the loop or the client was stopped before the fetch could end
};

// What a failure was, more closely than its kind, where the client could
// tell.
enum class FailureDetail {
  None,
  ConnectionRefused,     // ConnectFailed: nothing listens on the peer's port
  NotTls,                // TlsFailed: the peer answered, but not in TLS (plain HTTP on that port, say)
  CertificateUntrusted,  // TlsFailed: the server's certificate is not trusted, expired, revoked or for another name
};

// For TimedOut: the wait that ran out, and how long it was.
struct ExpiredWait {
  enum class Kind {
    Connect,  // connecting, the TLS handshake included
    Silence,  // the server sent nothing for that long
    Total,    // the whole fetch took that long
  };
  Kind kind;
  std::chrono::milliseconds length;
};

// What a fetch can say beyond the kind of its failure: enough for a message
// that names what failed, and for deciding when to try again.
struct FetchDetails {
  std::string peer;           // "host:port" the client last tried to reach; empty when nothing was sent
  std::string proxy;          // the proxy the request went through; empty when it went direct
  std::string clientMessage;  // the HTTP client's own words for the failure (the TLS reason, say)
  std::optional<std::chrono::seconds> retryAfter;  // the final answer's Retry-After, when it had one
  FailureDetail detail = FailureDetail::None;
  std::optional<ExpiredWait> expiredWait{};  // for TimedOut, when the client knows which wait it was
};

struct FetchOutcome {
  Bytes body;  // the final answer's body as far as it was received; may be partial
  FetchFailure failure = FetchFailure::None;
  long status = 0;  // the final answer's HTTP status, 0 when none was received
  FetchDetails details{};
  // The body's receiver wanted no more, so the rest of the body was not read.
  // No failure: whatever followed could not have changed what it made of it.
  bool stoppedEarly = false;
};

// A short English phrase for messages, e.g. "connection refused".
std::string_view describeFetchFailure(FetchFailure failure);

}  // namespace drovane
