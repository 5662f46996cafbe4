/*
 * Turns a failed link's record into one reason code. A fetch failure picks its code from the fetch
 * failure and its detail; otherwise an HTTP status outside 200–299 gives HttpStatus; otherwise the
 * failure cause decides, with MarkerMissing as the fallback.
 */
#include "batch/reason_code.h"

namespace drovane {
namespace {

// Any TLS detail other than these two, including none, gives TlsFailed.
ReasonCode tlsReasonCode(FailureDetail detail) {
  if (detail == FailureDetail::CertificateUntrusted) return ReasonCode::CertificateUntrusted;
  return detail == FailureDetail::NotTls ? ReasonCode::NotTls : ReasonCode::TlsFailed;
}

ReasonCode fetchReasonCode(FetchFailure failure, const FetchDetails& details) {
  switch (failure) {
    case FetchFailure::EmptyLink: return ReasonCode::EmptyInput;
    case FetchFailure::InvalidLink: return ReasonCode::InvalidLink;
    case FetchFailure::UnsupportedScheme: return ReasonCode::UnsupportedScheme;
    case FetchFailure::ClientUnavailable: return ReasonCode::ClientUnavailable;
    case FetchFailure::ResolveFailed: return ReasonCode::ResolveFailed;
    case FetchFailure::ConnectFailed:
      // Only a refused connection gets its own code; any other connect detail gives ConnectFailed.
      return details.detail == FailureDetail::ConnectionRefused ? ReasonCode::ConnectionRefused
                                                                : ReasonCode::ConnectFailed;
    case FetchFailure::TlsFailed: return tlsReasonCode(details.detail);
    case FetchFailure::TimedOut: return ReasonCode::TimedOut;
    case FetchFailure::TooManyRedirects: return ReasonCode::TooManyRedirects;
    case FetchFailure::BodyCapReached: return ReasonCode::BodyTooLarge;
    case FetchFailure::Stopped: return ReasonCode::Stopped;
    // None and TransferBroken, and any value outside the listed ones, end as TransferBroken.
    case FetchFailure::None:
    case FetchFailure::TransferBroken: break;
  }
  return ReasonCode::TransferBroken;
}

}  // namespace

// Zero counts as no status, not an error: 204 passes, while 199 and 301 are errors.
bool isErrorStatus(long status) { return status != 0 && (status < 200 || status > 299); }

ReasonCode reasonCodeOf(const Failed& failed) {
  if (failed.cause == FailureCause::FetchFailed) return fetchReasonCode(failed.fetchFailure, failed.fetchDetails);
  // Checked before the cause, so an EmptyValue failure with status 404 gives HttpStatus.
  if (isErrorStatus(failed.httpStatus)) return ReasonCode::HttpStatus;
  switch (failed.cause) {
    case FailureCause::EmptyValue: return ReasonCode::EmptyValue;
    case FailureCause::ValueTooLong: return ReasonCode::ValueTooLong;
    case FailureCause::FetchFailed:
    case FailureCause::MarkerMissing: break;
  }
  return ReasonCode::MarkerMissing;
}

}  // namespace drovane
