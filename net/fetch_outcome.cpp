/*
 * Gives each FetchFailure a short English phrase for messages.
 */
#include "net/fetch_outcome.h"

namespace drovane {

std::string_view describeFetchFailure(FetchFailure failure) {
  // With no default case, a compiler's switch warning can flag an enumerator added later with no
  // phrase.
  switch (failure) {
    case FetchFailure::None: return "no failure";
    case FetchFailure::EmptyLink: return "empty link";
    case FetchFailure::InvalidLink: return "not a valid link";
    case FetchFailure::UnsupportedScheme: return "scheme is neither http nor https";
    case FetchFailure::ClientUnavailable: return "HTTP client could not be started";
    case FetchFailure::ResolveFailed: return "host name not resolved";
    case FetchFailure::ConnectFailed: return "connection failed";
    case FetchFailure::TlsFailed: return "TLS handshake or certificate rejected";
    case FetchFailure::TimedOut: return "timed out";
    case FetchFailure::TooManyRedirects: return "too many redirects";
    case FetchFailure::BodyCapReached: return "page larger than the size limit";
    case FetchFailure::TransferBroken: return "transfer broken off";
    case FetchFailure::Stopped: return "stopped before the page came";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to FetchFailure.
  return "unknown failure";
}

}  // namespace drovane
