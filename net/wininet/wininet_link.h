// A link as WinINet reads it: canonicalized (no escapes added or decoded,
// "." and ".." segments resolved) and cracked into the parts a connection
// and a request are opened with. The buffers have the sizes of the link
// limits, so a part that reaches its limit fails here.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string>

#include "net/link_parts.h"

namespace drovane {

struct CrackedLink {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user;      // empty when the link names none
  std::string password;  // empty when the link names none
  std::string target;    // path and query, cut before any '#'; "/" when empty
};

// The text handed to WinINet for a link that passed prepareLink: its parts
// put back together with the escapes and dot segments already settled, the
// credentials kept and the fragment left off.
std::string linkForWinInet(const LinkParts& parts);

// nullopt when canonicalizing or cracking fails.
std::optional<CrackedLink> crackLink(const std::string& link);

}  // namespace drovane
