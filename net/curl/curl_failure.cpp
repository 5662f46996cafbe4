#include "net/curl/curl_failure.h"

#include <cerrno>

namespace drovane {

FetchFailure fetchFailureFor(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return FetchFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchFailure::ResolveFailed;
    case CURLE_COULDNT_CONNECT:
      return FetchFailure::ConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
      return FetchFailure::TlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchFailure::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK:  // only a stop aborts a transfer so
      return FetchFailure::Stopped;
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchFailure::TooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return FetchFailure::UnsupportedScheme;
    case CURLE_FAILED_INIT:
    case CURLE_NOT_BUILT_IN:
    case CURLE_UNKNOWN_OPTION:
      return FetchFailure::ClientUnavailable;
    default:
      return FetchFailure::TransferBroken;
  }
}

namespace {

// Whether code is a TLS failure over the server's certificate, which the
// trusted certificates do not vouch for.
bool isUntrustedCertificate(CURLcode code) {
  return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_INVALIDCERTSTATUS ||
         code == CURLE_SSL_ISSUER_ERROR || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
}

}  // namespace

FailureDetail failureDetailFor(CURLcode code, long osError, bool answeredInPlain) {
  if (code == CURLE_COULDNT_CONNECT && osError == ECONNREFUSED) return FailureDetail::ConnectionRefused;
  if (isUntrustedCertificate(code)) return FailureDetail::CertificateUntrusted;
  if (answeredInPlain && fetchFailureFor(code) == FetchFailure::TlsFailed) return FailureDetail::NotTls;
  return FailureDetail::None;
}

std::string clientMessageFor(CURLcode code, const char* errorText, bool headEnded) {
  // libcurl ends a transfer whose header line passes its 100 KiB limit with
  // "Out of memory", which would send the user looking at their own machine;
  // while the answer's head is still coming, the server's headers are at fault.
  if (code == CURLE_OUT_OF_MEMORY && !headEnded) return "the server's headers are too large";
  return errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
}

}  // namespace drovane
