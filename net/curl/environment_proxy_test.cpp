/*
 * Checks proxyFromEnvironment against a table of environments. Each ProxyCase gives the variables
 * that are set, the scheme, the host and the proxy expected, where empty means direct. The test
 * serves those variables through a lookup over the case's map, so the process environment is never
 * read. Each case name becomes the name of its test.
 */
#include "net/curl/environment_proxy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace drovane {
namespace {

using Environment = std::map<std::string, std::string>;

// One row of the table; name must be unique and usable as a test name.
struct ProxyCase {
  std::string name;
  Environment environment;
  std::string scheme;
  std::string host;
  std::string proxy;  // empty: direct
};

class EnvironmentProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(EnvironmentProxy, IsTheOneLibcurlWouldTake) {
  const Environment& environment = GetParam().environment;
  // A key missing from the map reads as unset, while a key present with "" comes back as an empty
  // string, so EmptyCountsAsUnset exercises firstSet's own check.
  const auto lookup = [&environment](const char* name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
  EXPECT_EQ(proxyFromEnvironment(GetParam().scheme, GetParam().host, lookup), GetParam().proxy);
}

// Two different values, so a case that sets two variables shows which one won.
const std::string Proxy = "http://proxy.test:3128";
const std::string Other = "http://other.test:8080";

// Cases worth noting: NoProxyLowerWins sets no_proxy to a list that misses the host, and NO_PROXY,
// which would match it, is still never read. NoProxyOnlyWholeLabels shows "are.test" failing to
// match "share.test". NoProxyAddressNotByItsTail shows a numeric host compared only whole.
// NoProxyIpv6InBrackets shows "[::1]" matching the entry "::1".
INSTANTIATE_TEST_SUITE_P(
    Table, EnvironmentProxy,
    ::testing::Values(
        ProxyCase{"NothingSet", {}, "http", "share.test", ""},
        ProxyCase{"HttpProxy", {{"http_proxy", Proxy}}, "http", "share.test", Proxy},
        ProxyCase{"UpperCaseHttpProxyIgnored", {{"HTTP_PROXY", Proxy}}, "http", "share.test", ""},
        ProxyCase{"HttpProxyNotForHttps", {{"http_proxy", Proxy}}, "https", "share.test", ""},
        ProxyCase{"HttpsProxyLowerFirst", {{"https_proxy", Proxy}, {"HTTPS_PROXY", Other}}, "https", "share.test",
                  Proxy},
        ProxyCase{"HttpsProxyUpper", {{"HTTPS_PROXY", Proxy}}, "https", "share.test", Proxy},
        ProxyCase{"SchemeProxyBeforeAllProxy", {{"http_proxy", Proxy}, {"all_proxy", Other}}, "http", "share.test",
                  Proxy},
        ProxyCase{"AllProxy", {{"all_proxy", Proxy}, {"ALL_PROXY", Other}}, "http", "share.test", Proxy},
        ProxyCase{"AllProxyUpper", {{"ALL_PROXY", Proxy}}, "https", "share.test", Proxy},
        ProxyCase{"EmptyCountsAsUnset", {{"http_proxy", ""}, {"all_proxy", Proxy}}, "http", "share.test", Proxy},
        ProxyCase{"NoProxyStar", {{"http_proxy", Proxy}, {"no_proxy", "*"}}, "http", "share.test", ""},
        ProxyCase{"NoProxyExactName", {{"http_proxy", Proxy}, {"no_proxy", "a.test, share.test"}}, "http",
                  "share.test", ""},
        ProxyCase{"NoProxyDomainWithDot", {{"http_proxy", Proxy}, {"no_proxy", ".test"}}, "http", "pan.share.test",
                  ""},
        ProxyCase{"NoProxyDomainCaseAndTrailingDot", {{"http_proxy", Proxy}, {"no_proxy", "SHARE.Test."}}, "http",
                  "pan.share.test.", ""},
        ProxyCase{"NoProxyOnlyWholeLabels", {{"http_proxy", Proxy}, {"no_proxy", "are.test"}}, "http", "share.test",
                  Proxy},
        ProxyCase{"NoProxyUpperWhenLowerUnset", {{"http_proxy", Proxy}, {"NO_PROXY", "share.test"}}, "http",
                  "share.test", ""},
        ProxyCase{"NoProxyLowerWins", {{"http_proxy", Proxy}, {"no_proxy", "a.test"}, {"NO_PROXY", "share.test"}},
                  "http", "share.test", Proxy},
        ProxyCase{"NoProxyStarInsideAListIsNoWildcard", {{"http_proxy", Proxy}, {"no_proxy", "a.test,*"}}, "http",
                  "share.test", Proxy},
        ProxyCase{"NoProxyAddress", {{"http_proxy", Proxy}, {"no_proxy", "127.0.0.1"}}, "http", "127.0.0.1", ""},
        ProxyCase{"NoProxyAddressNotByItsTail", {{"http_proxy", Proxy}, {"no_proxy", "0.0.1"}}, "http", "127.0.0.1",
                  Proxy},
        ProxyCase{"NoProxyIpv6InBrackets", {{"http_proxy", Proxy}, {"no_proxy", "::1"}}, "http", "[::1]", ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovane
