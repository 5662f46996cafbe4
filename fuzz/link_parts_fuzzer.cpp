// Feeds arbitrary bytes to the splitting of links and checks what an accepted
// link may hold: nothing that could reach the wire as anything but one
// request line (no control byte, space, byte above 7F or fragment in the
// target), every part within its limit, and a request URL that splits again
// into the same request.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/link_parts.h"

namespace {

using drovane::FetchFailure;
using drovane::LinkParts;

void check(bool condition) {
  if (!condition) std::abort();
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool hasControlByte(std::string_view text) {
  for (char c : text) {
    if (isControl(c)) return true;
  }
  return false;
}

// Only bytes that may stand in a request line as they are.
bool isWireSafe(std::string_view text) {
  for (char c : text) {
    if (isControl(c) || c == ' ' || static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

std::string_view withoutOuterBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool hasDotSegment(std::string_view path) {
  while (!path.empty()) {
    path.remove_prefix(1);  // the '/' in front of the segment
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "." || segment == "..") return true;
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash);
  }
  return false;
}

// What follows the authority in the link as written: path, query and fragment.
std::string_view writtenTarget(std::string_view written) {
  const std::size_t authorityStart = written.find("://") + 3;
  const std::size_t authorityEnd = written.find_first_of("/?#", authorityStart);
  return authorityEnd == std::string_view::npos ? std::string_view{} : written.substr(authorityEnd);
}

void checkAccepted(std::string_view written, const LinkParts& parts) {
  const std::string_view target = writtenTarget(written);
  check(target.size() < drovane::TargetLimit);
  const std::size_t hash = target.find('#');
  check(parts.fragment == (hash == std::string_view::npos ? std::string_view{} : target.substr(hash + 1)));

  check(parts.scheme == "http" || parts.scheme == "https");
  check(!parts.host.empty() && parts.host.size() < drovane::HostLimit && isWireSafe(parts.host));
  check(parts.user.size() < drovane::CredentialLimit && !hasControlByte(parts.user));
  check(parts.password.size() < drovane::CredentialLimit && !hasControlByte(parts.password));
  check(parts.port != 0);
  check(parts.fragment.size() < drovane::TargetLimit && !hasControlByte(parts.fragment));
  // Escaping at most triples the target, whose written form is under the limit.
  check(parts.target.size() < 3 * drovane::TargetLimit);
  check(parts.target.starts_with('/') && isWireSafe(parts.target));
  check(parts.target.find('#') == std::string::npos);
  check(!hasDotSegment(std::string_view(parts.target).substr(0, parts.target.find('?'))));

  const std::string url = drovane::requestUrl(parts);
  check(isWireSafe(url) && url.find('#') == std::string::npos);
  // An escaped target can outgrow the limit that the written one met.
  if (parts.target.size() >= drovane::TargetLimit) return;
  const drovane::PreparedLink again = drovane::prepareLink(url);
  check(again.failure == FetchFailure::None);
  check(again.parts.scheme == parts.scheme && again.parts.host == parts.host && again.parts.port == parts.port &&
        again.parts.target == parts.target && again.parts.user.empty() && again.parts.fragment.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  const drovane::PreparedLink prepared = drovane::prepareLink(link);
  const std::string_view written = withoutOuterBlanks(link);
  if (written.empty()) check(prepared.failure == FetchFailure::EmptyLink);
  if (hasControlByte(written)) check(prepared.failure != FetchFailure::None);
  if (prepared.failure == FetchFailure::None) {
    checkAccepted(written, prepared.parts);
  } else {
    check(prepared.parts == LinkParts{});
  }
  return 0;
}
