// The proxy that libcurl takes from the environment for a request, found by
// the rules libcurl itself applies, since libcurl does not tell which proxy a
// transfer went through:
// - no_proxy (else NO_PROXY) lists the hosts reached directly, separated by
//   commas or blanks: "*" alone names every host; a name matches itself and
//   the names that end in a dot and it (a leading or trailing dot in the
//   list is ignored, case too); an address matches itself;
// - otherwise SCHEME_proxy in lower case, then in upper case except for
//   http (HTTP_PROXY is never read, as a CGI program's request could set
//   it), then all_proxy, then ALL_PROXY.
// An empty variable counts as unset.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drovane {

// A variable's value, nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The proxy as the variable gives it; empty when the request goes direct.
// host may be an IPv6 literal with its brackets.
std::string proxyFromEnvironment(std::string_view scheme, std::string_view host, const EnvironmentLookup& lookup);

// The lookup in this process's environment.
std::optional<std::string> processEnvironment(const char* name);

}  // namespace drovane
