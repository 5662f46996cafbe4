/*
 * Maps WinINet and socket error codes to fetch failure kinds. Certificate trust errors are grouped
 * in one predicate, which both the failure mapping and the detail mapping use.
 */
#include "net/wininet/wininet_failure.h"

#include <wininet.h>

namespace drovane {

FetchFailure fetchFailureFor(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return FetchFailure::ResolveFailed;
    case ERROR_INTERNET_CANNOT_CONNECT:
    case WSAECONNREFUSED:
      return FetchFailure::ConnectFailed;
    case ERROR_INTERNET_TIMEOUT:
    case WSAETIMEDOUT:  // some WinINets pass the socket's own code on
      return FetchFailure::TimedOut;
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED:
      return FetchFailure::TlsFailed;
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
    case ERROR_HTTP_REDIRECT_FAILED:
      return FetchFailure::UnsupportedScheme;
    case ERROR_INTERNET_INVALID_URL:
      return FetchFailure::InvalidLink;
    default:
      // Certificate codes not listed above still count as TLS failures; every other unknown code
      // is a broken transfer.
      return isUntrustedCertificate(error) ? FetchFailure::TlsFailed : FetchFailure::TransferBroken;
  }
}

bool isUntrustedCertificate(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
      return true;
    default:
      return false;
  }
}

FailureDetail failureDetailFor(DWORD error) {
  // A refused connection is singled out here, although its failure is the same as that of any
  // other failed connect.
  if (error == WSAECONNREFUSED) return FailureDetail::ConnectionRefused;
  return isUntrustedCertificate(error) ? FailureDetail::CertificateUntrusted : FailureDetail::None;
}

}  // namespace drovane
