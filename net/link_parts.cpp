/*
 * Checks a typed link strictly and splits it into request parts, or cuts any text into views
 * without checks. prepareLink works in a fixed order: it trims blanks, refuses empty text, refuses
 * control bytes, reads the scheme and requires "//". It then splits the authority and fills the
 * credentials, host and port, and target into one LinkParts, stopping at the first refusal.
 * requestUrl rebuilds the link the client fetches from those parts, and splitLink works alone on
 * any text. No state is shared; the helpers work on views of the caller's text.
 */
#include "net/link_parts.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "text/ascii_text.h"

namespace drovane {
namespace {

// Tab, CR and LF count as control bytes too, so once the outer blanks are trimmed, any of them
// left inside refuses the link.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool hasControlByte(std::string_view text) {
  for (char c : text) {
    if (isControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The scheme before the first ':', lower-cased, when the text starts with
// one (a letter, then letters, digits, '+', '-' or '.').
std::optional<std::string> leadingScheme(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(text.front())) return std::nullopt;
  std::string scheme;
  for (char c : text.substr(0, colon)) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    scheme.push_back(asciiLower(c));
  }
  return scheme;
}

bool isValidHostName(std::string_view host) {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(), isHostNameCharacter);
}

bool isValidIpv6Literal(std::string_view host) {
  // Only the bracket shape, a ':' inside and the allowed characters are checked. A four-byte text
  // such as "[::]" is the shortest that passes, and "[]" fails the size test.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  if (inside.find(':') == std::string_view::npos) return false;
  return std::all_of(inside.begin(), inside.end(), isIpv6LiteralCharacter);
}

// 1..65535, or the default when the link gives an empty port.
std::optional<std::uint16_t> parsePort(std::string_view digits, std::uint16_t fallback) {
  if (digits.empty()) return fallback;
  unsigned value = 0;
  for (char c : digits) {
    if (!isAsciiDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // The value is checked after each digit, so a long run of digits is refused before the
    // unsigned value can overflow. Leading zeros pass, so "0080" gives 80.
    if (value > 65535) return std::nullopt;
  }
  // Port 0, written "0" or "000", is refused.
  if (value == 0) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string percentEscaped(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only the space and bytes above 7F are escaped. A '%' passes as written, so "%20" stays "%20"
    // and is never escaped twice. A UTF-8 "é", bytes C3 A9, becomes "%C3%A9".
    if (byte == ' ' || byte > 0x7F) {
      escaped += '%';
      escaped += Hex[byte >> 4];
      escaped += Hex[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// "." and ".." segments of an absolute path resolved as a browser does;
// ".." never climbs above the root.
std::string withDotSegmentsResolved(std::string_view path) {
  std::vector<std::string_view> kept;
  // The path must start with '/', which fillTarget ensures, so the first byte is skipped. Traced:
  // "/a/b/../c/." gives segments a, b, .., c and . and yields "/a/c/".
  std::string_view rest = path.substr(1);
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    const bool isLast = slash == std::string_view::npos;
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (segment != ".") {
      kept.push_back(segment);
    }
    if (isLast) {
      // A trailing "." or ".." still leaves the path ending in '/', so "/a/.." gives "/"; empty
      // segments, as from "//", are kept.
      if (segment == "." || segment == "..") kept.emplace_back();
      break;
    }
    rest.remove_prefix(slash + 1);
  }
  std::string resolved;
  for (std::string_view segment : kept) {
    resolved += '/';
    resolved += segment;
  }
  return resolved.empty() ? "/" : resolved;
}

struct Authority {
  std::string_view userInfo;
  std::string_view host;
  std::string_view port;
};

// user:password@host:port, split at the last '@' and at the port's ':'.
std::optional<Authority> splitAuthority(std::string_view authority) {
  Authority parts;
  // The last '@' ends the user part, so a password holding '@', as in "u:p@ss@h", stays whole.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    parts.userInfo = authority.substr(0, at);
    authority.remove_prefix(at + 1);
  }
  std::size_t hostEnd = 0;
  // A bracketed host runs through its ']', so the colons inside an IPv6 literal are not taken for
  // the port. A '[' without a ']' is refused.
  if (!authority.empty() && authority.front() == '[') {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) return std::nullopt;
    ++hostEnd;
  } else {
    // Otherwise the host ends at the first ':', so "h:80:90" leaves the port as "80:90", which
    // parsePort refuses.
    hostEnd = std::min(authority.find(':'), authority.size());
  }
  parts.host = authority.substr(0, hostEnd);
  const std::string_view afterHost = authority.substr(hostEnd);
  if (!afterHost.empty()) {
    // Only a ':' may follow the host, so "[::1]x" is refused.
    if (afterHost.front() != ':') return std::nullopt;
    parts.port = afterHost.substr(1);
  }
  return parts;
}

bool fillCredentials(std::string_view userInfo, LinkParts& parts) {
  // The text is split at the first ':', so the password may hold further colons. An empty user
  // part and no user part both leave user and password empty.
  const std::size_t colon = userInfo.find(':');
  const std::string_view user = userInfo.substr(0, colon);
  const std::string_view password = colon == std::string_view::npos ? std::string_view{} : userInfo.substr(colon + 1);
  if (user.size() >= CredentialLimit || password.size() >= CredentialLimit) return false;
  parts.user = user;
  parts.password = password;
  return true;
}

bool fillHostAndPort(const Authority& authority, LinkParts& parts) {
  // The limit counts the host as written, brackets included.
  if (authority.host.size() >= HostLimit) return false;
  if (!isValidHostName(authority.host) && !isValidIpv6Literal(authority.host)) return false;
  const std::optional<std::uint16_t> port = parsePort(authority.port, defaultPort(parts.scheme));
  if (!port) return false;
  parts.host = authority.host;
  parts.port = *port;
  return true;
}

// path?query#fragment, everything after the authority.
bool fillTarget(std::string_view pathAndRest, LinkParts& parts) {
  // The limit is counted on the raw text, '#' and fragment included, before escaping can lengthen
  // it.
  if (pathAndRest.size() >= TargetLimit) return false;
  const std::size_t hash = pathAndRest.find('#');
  if (hash != std::string_view::npos) parts.fragment = pathAndRest.substr(hash + 1);
  const std::string_view pathAndQuery = pathAndRest.substr(0, hash);
  const std::size_t question = pathAndQuery.find('?');
  const std::string_view path = pathAndQuery.substr(0, question);
  // The query keeps its '?' so it can be appended straight to the path. Traced: "/a b?q=1#f" gives
  // the target "/a%20b?q=1" and the fragment "f".
  const std::string_view query = question == std::string_view::npos ? std::string_view{} : pathAndQuery.substr(question);
  // A link with no path, or one whose rest starts at '?' or '#', gets "/".
  const std::string resolvedPath = path.empty() ? std::string("/") : withDotSegmentsResolved(path);
  parts.target = percentEscaped(resolvedPath) + percentEscaped(query);
  return true;
}

PreparedLink failed(FetchFailure failure) { return PreparedLink{failure, {}}; }

}  // namespace

// Any scheme other than "https" gets 80.
std::uint16_t defaultPort(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

PreparedLink prepareLink(std::string_view link) {
  // After trimming, a link of blanks alone is empty, so it fails as EmptyLink rather than
  // InvalidLink.
  const std::string_view text = trimAsciiBlanks(link);
  if (text.empty()) return failed(FetchFailure::EmptyLink);
  if (hasControlByte(text)) return failed(FetchFailure::InvalidLink);
  std::optional<std::string> scheme = leadingScheme(text);
  if (!scheme) return failed(FetchFailure::InvalidLink);
  if (*scheme != "http" && *scheme != "https") return failed(FetchFailure::UnsupportedScheme);
  // The lower-cased scheme has the written one's length, so this skips the scheme and its ':'.
  std::string_view rest = text.substr(scheme->size() + 1);
  if (!rest.starts_with("//")) return failed(FetchFailure::InvalidLink);
  rest.remove_prefix(2);

  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::optional<Authority> authority = splitAuthority(rest.substr(0, authorityEnd));
  PreparedLink prepared;
  // The scheme is stored before the fill steps, because fillHostAndPort reads it for the default
  // port.
  prepared.parts.scheme = std::move(*scheme);
  // The steps run in order and stop at the first that fails. Parts already filled are dropped,
  // since failed() returns empty parts.
  if (!authority || !fillCredentials(authority->userInfo, prepared.parts) ||
      !fillHostAndPort(*authority, prepared.parts) || !fillTarget(rest.substr(authorityEnd), prepared.parts)) {
    return failed(FetchFailure::InvalidLink);
  }
  return prepared;
}

std::string requestUrl(const LinkParts& parts) {
  std::string url = parts.scheme + "://" + parts.host;
  if (parts.port != defaultPort(parts.scheme)) {
    url += ':';
    url += std::to_string(parts.port);
  }
  return url + parts.target;
}

LinkPieces splitLink(std::string_view link) {
  LinkPieces pieces;
  const std::size_t schemeEnd = link.find("://");
  // Without "://" the authority starts at the text's start, so "u:p@h/x" splits into the user part
  // "u:p", the host "h" and the rest "/x".
  const std::size_t authorityStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  // Searching from the authority's start keeps the slashes of "://" out of the search.
  const std::size_t authorityEnd = std::min(link.find_first_of("/?#", authorityStart), link.size());
  pieces.beforeAuthority = link.substr(0, authorityStart);
  std::string_view authority = link.substr(authorityStart, authorityEnd - authorityStart);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    pieces.userInfo = authority.substr(0, at);
    pieces.hasUserInfo = true;
    authority.remove_prefix(at + 1);
  }
  pieces.hostAndPort = authority;
  pieces.rest = link.substr(authorityEnd);
  return pieces;
}

}  // namespace drovane
