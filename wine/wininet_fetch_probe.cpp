// A test program for the WinINet fetch, run under Wine by the Linux test
// wininet_wire_test against its loopback servers. It fetches each link it
// reads from standard input, one per line, in order, with one fetcher, so
// that cookies carry from one fetch to the next, and prints one line per
// fetch:
//
//   <failure as a number> <status> <stopped early 0/1> <Retry-After seconds or -1> <peer or -> <body in hex>
//
// Links come in hex too, so that control bytes and bytes above 7F reach the
// fetch exactly as the test made them. Options: --cap=BYTES for the body cap,
// --idle-ms=MS for the wait for data, --s2l to convert each link from short
// to long and print the converted link (empty when it failed) as the body.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "convert/conversions.h"
#include "net/wininet/wininet_fetcher.h"
#include "testsupport/hex.h"
#include "testsupport/net/recording_fetcher.h"

namespace {

using drovane::FetchOutcome;
using drovane::FetchSettings;

struct ProbeOptions {
  FetchSettings settings;
  bool convert = false;
};

bool readOption(std::string_view argument, ProbeOptions& options) {
  if (argument.starts_with("--cap=")) {
    options.settings.bodyCap = std::stoull(std::string(argument.substr(6)));
  } else if (argument.starts_with("--idle-ms=")) {
    options.settings.idleTimeout = std::chrono::milliseconds(std::stoll(std::string(argument.substr(10))));
  } else if (argument == "--s2l") {
    options.convert = true;
  } else {
    return false;
  }
  return true;
}

void print(const FetchOutcome& outcome, const std::string& body) {
  const long long retryAfter = outcome.details.retryAfter ? outcome.details.retryAfter->count() : -1;
  const std::string peer = outcome.details.peer.empty() ? "-" : outcome.details.peer;
  std::printf("%d %ld %d %lld %s %s\n", static_cast<int>(outcome.failure), outcome.status,
              outcome.stoppedEarly ? 1 : 0, retryAfter, peer.c_str(), drovane::testing::toHex(body).c_str());
}

std::string convertedLink(const drovane::ConversionResult& result) {
  const auto* converted = std::get_if<drovane::Converted>(&result);
  return converted != nullptr ? converted->link : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  ProbeOptions options;
  options.settings.connectTimeout = std::chrono::seconds(5);
  options.settings.idleTimeout = std::chrono::seconds(5);
  options.settings.totalTimeout = std::chrono::seconds(20);
  for (int at = 1; at < argc; ++at) {
    if (!readOption(argv[at], options)) {
      std::fprintf(stderr, "wininet_fetch_probe: unknown option %s\n", argv[at]);
      return 2;
    }
  }
  drovane::WinInetFetcher fetcher(options.settings);
  for (std::string line; std::getline(std::cin, line);) {
    const std::string link = drovane::testing::hex(line);
    if (options.convert) {
      drovane::testing::RecordingFetcher recorder(fetcher);
      const std::string converted = convertedLink(drovane::convertShortToLong(link, recorder));
      print(recorder.last, converted);
    } else {
      const FetchOutcome outcome = fetcher.fetch(link);
      print(outcome, outcome.body);
    }
    std::fflush(stdout);
  }
  return 0;
}
