// The limits of one page fetch. The program uses the defaults; tests shorten
// the waits, shrink the cap and name their own certificate authority.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace drovane {

// The waits of every program, which the command line's --connect-timeout
// and --max-time change for one run and its documents state.
inline constexpr std::chrono::milliseconds DefaultConnectTimeout{30'000};
inline constexpr std::chrono::milliseconds DefaultIdleTimeout{30'000};
inline constexpr std::chrono::milliseconds DefaultTotalTimeout{5 * 60'000};

// The waits a user may set.
struct FetchTimeouts {
  std::chrono::milliseconds connect = DefaultConnectTimeout;
  std::chrono::milliseconds total = DefaultTotalTimeout;
};

struct FetchSettings {
  // Connecting, the TLS handshake included.
  std::chrono::milliseconds connectTimeout = DefaultConnectTimeout;
  // A transfer that receives nothing for this long is ended, checked about
  // once a second.
  std::chrono::milliseconds idleTimeout = DefaultIdleTimeout;
  // The whole fetch, redirects included.
  std::chrono::milliseconds totalTimeout = DefaultTotalTimeout;
  // The body is cut here and the fetch reports BodyCapReached, so a server
  // cannot make the program hold an endless page in memory.
  std::size_t bodyCap = 64 * 1024 * 1024;
  long maxRedirects = 10;
  // PEM file of the certificate authorities to trust; empty for the
  // system's own.
  std::string caFile;
};

// settings with the waits a user set.
inline FetchSettings withTimeouts(FetchSettings settings, const FetchTimeouts& timeouts) {
  settings.connectTimeout = timeouts.connect;
  settings.totalTimeout = timeouts.total;
  return settings;
}

}  // namespace drovane
