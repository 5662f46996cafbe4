/*
 * Works out which proxy libcurl would use from the environment for one scheme and host.
 * proxyFromEnvironment reads the no-proxy list first and returns empty as soon as the host is
 * listed there. Otherwise it tries the scheme's own variable, then all_proxy. Every read goes
 * through the caller's EnvironmentLookup, so tests can pass a map instead of the process
 * environment; processEnvironment is the lookup built on getenv.
 */
#include "net/curl/environment_proxy.h"

#include <cstdlib>

#include "text/ascii_text.h"

namespace drovane {
namespace {

// Names are tried in list order, and an empty value falls through to the next name, so "no_proxy="
// with NO_PROXY set lets NO_PROXY apply.
std::optional<std::string> firstSet(std::initializer_list<std::string> names, const EnvironmentLookup& lookup) {
  for (const std::string& name : names) {
    std::optional<std::string> value = lookup(name.c_str());
    if (value && !value->empty()) return value;
  }
  return std::nullopt;
}

// Drops at most one dot at each end, so ".test" and "test." both compare as "test".
std::string_view withoutDots(std::string_view name) {
  if (name.starts_with('.')) name.remove_prefix(1);
  if (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

// An IPv6 literal or a dotted IPv4 address: matched whole, never by its tail.
bool isAddress(std::string_view host) {
  return host.find(':') != std::string_view::npos ||
         host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Names match by whole trailing labels: entry "share.test" against host "pan.share.test" gives
// tail "share.test" with '.' before it, a match; entry "are.test" against "share.test" has 'h'
// before the tail, no match.
bool entryMatches(std::string_view entry, std::string_view host) {
  if (isAddress(host)) return equalIgnoringAsciiCase(entry, host);
  entry = withoutDots(entry);
  // An entry that is empty once its dots are gone, such as ".", matches nothing. This size check
  // also keeps the index on the next line inside host when the sizes differ.
  if (entry.empty() || entry.size() > host.size()) return false;
  const std::string_view tail = host.substr(host.size() - entry.size());
  const bool wholeLabel = entry.size() == host.size() || host[host.size() - entry.size() - 1] == '.';
  return wholeLabel && equalIgnoringAsciiCase(tail, entry);
}

bool listedAsDirect(std::string_view noProxy, std::string_view host) {
  // "*" names every host only as the whole value; inside a list such as "a.test,*" it is just one
  // more entry, and it matches no ordinary name.
  if (noProxy == "*") return true;
  // The host is brought to the list's form: "[::1]" loses its brackets to compare with "::1", and
  // "pan.share.test." loses its one trailing dot.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  if (host.ends_with('.')) host.remove_suffix(1);
  const auto isSeparator = [](char c) { return c == ',' || isAsciiBlank(c); };
  std::size_t at = 0;
  while (at < noProxy.size()) {
    while (at < noProxy.size() && isSeparator(noProxy[at])) ++at;
    std::size_t end = at;
    while (end < noProxy.size() && !isSeparator(noProxy[end])) ++end;
    if (entryMatches(noProxy.substr(at, end - at), host)) return true;
    at = end;
  }
  return false;
}

// Upper-cases ASCII letters only, turning "https_proxy" into "HTTPS_PROXY".
std::string upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

}  // namespace

std::string proxyFromEnvironment(std::string_view scheme, std::string_view host, const EnvironmentLookup& lookup) {
  const std::optional<std::string> noProxy = firstSet({"no_proxy", "NO_PROXY"}, lookup);
  if (noProxy && listedAsDirect(*noProxy, host)) return {};
  // The scheme is lowered first, so "HTTPS" reads https_proxy.
  const std::string schemeVariable = asciiLowered(scheme) + "_proxy";
  std::optional<std::string> proxy = firstSet({schemeVariable}, lookup);
  // For http the search goes straight from http_proxy to the all_proxy pair.
  if (!proxy && schemeVariable != "http_proxy") proxy = firstSet({upper(schemeVariable)}, lookup);
  if (!proxy) proxy = firstSet({"all_proxy", "ALL_PROXY"}, lookup);
  // An empty result means the request goes direct, whether the host was listed or no variable was
  // set.
  return proxy.value_or("");
}

// An unset variable comes back as nullopt; a set but empty one comes back as an empty string,
// which firstSet then treats as unset.
std::optional<std::string> processEnvironment(const char* name) {
  const char* const value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace drovane
