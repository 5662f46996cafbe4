// A test program for the WinINet fetch, run under Wine by the Linux test
// wininet_wire_test against its loopback servers. It fetches each link it is
// given, in order, with one fetcher, so that cookies carry from one fetch to
// the next, and prints one line per fetch:
//
//   <failure as a number> <status> <body in hex>
//
// Links come in hex too, so that control bytes and bytes above 7F reach the
// fetch exactly as the test made them. Options before the links:
// --cap=BYTES for the body cap, --idle-ms=MS for the wait for data.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "net/wininet_fetcher.h"
#include "testsupport/hex.h"

namespace {

using drovane::FetchSettings;

bool readOption(std::string_view argument, FetchSettings& settings) {
  if (argument.starts_with("--cap=")) {
    settings.bodyCap = std::stoull(std::string(argument.substr(6)));
  } else if (argument.starts_with("--idle-ms=")) {
    settings.idleTimeout = std::chrono::milliseconds(std::stoll(std::string(argument.substr(10))));
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  FetchSettings settings;
  settings.connectTimeout = std::chrono::seconds(5);
  settings.idleTimeout = std::chrono::seconds(5);
  settings.totalTimeout = std::chrono::seconds(20);
  int at = 1;
  while (at < argc && readOption(argv[at], settings)) ++at;
  drovane::WinInetFetcher fetcher(settings);
  for (; at < argc; ++at) {
    const drovane::FetchOutcome outcome = fetcher.fetch(drovane::testing::hex(argv[at]));
    std::printf("%d %ld %s\n", static_cast<int>(outcome.failure), outcome.status,
                drovane::testing::toHex(outcome.body).c_str());
  }
  return 0;
}
