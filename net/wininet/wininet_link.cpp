/*
 * Turns checked link parts back into a URL with credentials, canonicalizes it through WinINet, and
 * cracks it into fixed-size buffers. The result gives the parts that runRequest connects and
 * requests with.
 */
#include "net/wininet/wininet_link.h"

namespace drovane {
namespace {

// Long enough for any link that a browser of the time would take.
constexpr DWORD CanonicalBufferSize = 2084;

bool canonicalizeInto(const std::string& link, std::string& buffer, DWORD& length) {
  // length goes in as the buffer's size and comes back as the characters written or, when the
  // buffer is too small, as the size needed.
  length = static_cast<DWORD>(buffer.size());
  return InternetCanonicalizeUrlA(link.c_str(), buffer.data(), &length, ICU_NO_ENCODE) != FALSE;
}

// The canonical form of link; one retry with the length WinINet asks for
// when the first buffer is too small.
std::optional<std::string> canonicalLink(const std::string& link) {
  std::string buffer(CanonicalBufferSize, '\0');
  DWORD length = 0;
  if (!canonicalizeInto(link, buffer, length)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    // One byte more than WinINet asked for leaves room for the terminator.
    buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
    if (!canonicalizeInto(link, buffer, length)) return std::nullopt;
  }
  // Drops the zero fill past what WinINet wrote.
  buffer.resize(length);
  return buffer;
}

std::string requestTarget(const char* urlPath) {
  std::string target(urlPath);
  // Without a '#', find gives npos and min clamps it to the size, so nothing is erased; "/a?q#top"
  // becomes "/a?q".
  target.erase(std::min(target.find('#'), target.size()));
  return target.empty() ? "/" : target;
}

}  // namespace

std::string linkForWinInet(const LinkParts& parts) {
  std::string credentials;
  if (!parts.user.empty() || !parts.password.empty()) {
    // User "u" and password "p" give "u:p@"; a user alone gives "u@".
    credentials = parts.user + (parts.password.empty() ? "" : ":" + parts.password) + "@";
  }
  std::string link = requestUrl(parts);
  link.insert(parts.scheme.size() + 3, credentials);
  return link;
}

std::optional<CrackedLink> crackLink(const std::string& link) {
  const std::optional<std::string> canonical = canonicalLink(link);
  if (!canonical) return std::nullopt;
  char host[HostLimit] = {};
  char urlPath[TargetLimit] = {};
  char user[CredentialLimit] = {};
  char password[CredentialLimit] = {};
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof components;
  components.lpszHostName = host;
  components.dwHostNameLength = sizeof host;
  components.lpszUrlPath = urlPath;
  components.dwUrlPathLength = sizeof urlPath;
  components.lpszUserName = user;
  components.dwUserNameLength = sizeof user;
  components.lpszPassword = password;
  components.dwPasswordLength = sizeof password;
  // A part longer than its buffer makes cracking fail.
  if (!InternetCrackUrlA(canonical->c_str(), 0, 0, &components)) return std::nullopt;
  return CrackedLink{components.nScheme, host, components.nPort, user, password, requestTarget(urlPath)};
}

}  // namespace drovane
