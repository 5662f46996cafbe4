// Why a link was not converted, as a code rather than words: the command
// line words it in English (convert/failure_reason.h), a window in its own
// language from the code and the report's status and peer.
#pragma once

#include <cstddef>

#include "convert/conversion_result.h"

namespace drovane {

enum class ReasonCode {
  None,                  // converted: no reason
  EmptyInput,            // nothing but spaces
  LineTooLong,           // the input passed MaxInputLineBytes
  UnreadableInput,       // the input could not be read (a record past a reader's limits)
  UnknownDirection,      // neither a short nor a long link
  ShortLinkGivenAsLong,  // a short link given to the long-to-short conversion
  LongLinkGivenAsShort,  // a long link given to the short-to-long conversion
  InvalidLink,           // no link a request could be sent for
  UnsupportedScheme,     // neither http nor https, or a redirect to such a link
  ClientUnavailable,     // the HTTP client could not be started
  ResolveFailed,
  ConnectFailed,
  ConnectionRefused,     // nothing listens on the peer's port
  TlsFailed,
  NotTls,                // the peer answered, but not in TLS (plain HTTP on that port, say)
  CertificateUntrusted,  // the TLS failure was the server's certificate
  TimedOut,
  TooManyRedirects,
  BodyTooLarge,
  TransferBroken,
  HttpStatus,            // the page came with an error status and without the markers
  MarkerMissing,         // the page came, but without what was sought
  EmptyValue,            // a marker with nothing after it
  ValueTooLong,          // a marker's value too long to be real
  Stopped,               // the run was stopped while the link's page was on its way
  NotReached,            // the run ended before it came to the link
};
// Keep it after the last code: tests go through every code up to it.
inline constexpr std::size_t ReasonCodeCount = static_cast<std::size_t>(ReasonCode::NotReached) + 1;

// Whether an answer's HTTP status tells of an error: any but 2xx, where an
// answer came (0 is none).
bool isErrorStatus(long status);

// The code for a conversion that failed as failed says: the fetch's failure
// when the fetch failed (an error status shows beside it), else the error
// status, else what the page lacked.
ReasonCode reasonCodeOf(const Failed& failed);

}  // namespace drovane
