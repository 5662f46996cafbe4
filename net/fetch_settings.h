// The limits of one page fetch. The program uses the defaults; tests shorten
// the waits, shrink the cap and name their own certificate authority.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace drovane {

struct FetchSettings {
  std::chrono::milliseconds connectTimeout{30'000};
  // A transfer that receives nothing for this long is ended, checked about
  // once a second.
  std::chrono::milliseconds idleTimeout{30'000};
  std::chrono::milliseconds totalTimeout{5 * 60'000};
  // The body is cut here and the fetch reports BodyCapReached, so a server
  // cannot make the program hold an endless page in memory.
  std::size_t bodyCap = 64 * 1024 * 1024;
  long maxRedirects = 10;
  // PEM file of the certificate authorities to trust; empty for the
  // system's own.
  std::string caFile;
};

}  // namespace drovane
