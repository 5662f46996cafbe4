// Turning the link a user typed into the parts of one HTTP request, before
// anything touches the network.
//
// The link comes straight from an edit box or a command line, so it is
// checked strictly: a control byte inside it could otherwise add a header
// line to the request. What is accepted:
//
//   blanks  http[s]://[user[:password]@]host[:port][/path][?query][#fragment]  blanks
//
// - Blanks (space, tab, CR, LF) around the link are dropped. Any other
//   control byte (00-1F, 7F), and any blank inside, is refused, except the
//   space, which is escaped.
// - Inside the link a space and every byte above 7F become %XX (upper-case
//   hex), as browsers do; nothing else is escaped and no escape is decoded.
// - The host is a name of letters, digits, '-', '.' and '_', or an IPv6
//   literal in brackets. Names are not resolved here.
// - "." and ".." path segments are resolved; the query is left alone.
// - Limits are counted on the link as written (after the outer blanks are
//   dropped, before escaping and before dot segments are resolved), so a
//   link is judged by what the user can see: host (brackets included)
//   < 256 bytes, user and password < 128 bytes each, path + query +
//   fragment (with its '#') < 2048 bytes.
//
// Pure and thread-safe; it never allocates more than a small multiple of
// the input's size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/ascii_text.h"
#include "net/fetch_outcome.h"

namespace drovane {

inline constexpr std::size_t HostLimit = 256;        // a host must be shorter
inline constexpr std::size_t CredentialLimit = 128;  // user and password each
inline constexpr std::size_t TargetLimit = 2048;     // path + query + fragment

// The bytes a host name may hold, and those inside an IPv6 literal's
// brackets.
constexpr bool isHostNameCharacter(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_';
}
constexpr bool isIpv6LiteralCharacter(char c) { return isAsciiHexDigit(c) || c == ':' || c == '.'; }

struct LinkParts {
  std::string scheme;    // "http" or "https", lower case
  std::string user;      // empty when the link names none
  std::string password;  // empty when the link names none
  std::string host;      // as written; an IPv6 literal keeps its brackets
  std::uint16_t port = 0;
  std::string target;    // path and query, escaped, dot segments resolved; "/" when absent
  std::string fragment;  // after the '#', as written; never sent

  bool operator==(const LinkParts&) const = default;
};

struct PreparedLink {
  FetchFailure failure = FetchFailure::None;  // EmptyLink, InvalidLink or UnsupportedScheme
  LinkParts parts;                            // meaningful only without failure
};

PreparedLink prepareLink(std::string_view link);

// A link cut where its pieces meet, as written and without any check, for
// reading a text that may be no valid link at all: to judge its form, or to
// show it without its password. The authority runs from after "://" (from
// the start when there is none) to the first '/', '?' or '#'; its user part
// ends at its last '@'. The pieces are views of the link.
struct LinkPieces {
  std::string_view beforeAuthority;  // the scheme and "://"; empty without them
  std::string_view userInfo;         // user[:password], without the '@'
  bool hasUserInfo = false;          // an '@' ends a user part, empty or not
  std::string_view hostAndPort;      // the rest of the authority
  std::string_view rest;             // path, query and fragment, from their first '/', '?' or '#'
};

LinkPieces splitLink(std::string_view link);

// The port a scheme uses when the link names none: 443 for https, else 80.
std::uint16_t defaultPort(std::string_view scheme);

// scheme://host[:port]target, with the port only when it is not the
// scheme's default; no credentials and no fragment. What the HTTP client is
// asked to fetch.
std::string requestUrl(const LinkParts& parts);

}  // namespace drovane
