// The tool's command line:
//   drovane-cli [OPTIONS] [LINK...]        direction picked from each link
//   drovane-cli [OPTIONS] s2l [LINK...]    short links to long
//   drovane-cli [OPTIONS] l2s [LINK...]    long links to short
// with --json, -j N, --no-progress, -o FILE, --resume, --retry N, --per-host N,
// --rate R, --connect-timeout SECONDS, --max-time SECONDS, --csv,
// --column NAME, --fetch-repeats, --find-links, --with-code, --help and --version. No LINK,
// or "-", means standard input.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/convert_link.h"
#include "net/fetch_settings.h"

namespace drovane {

inline constexpr int ExitAllConverted = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitUsageError = 2;
// The run read no link at all: an empty input, or free text with no share
// link in it. A script that meant to convert something learns that nothing
// was there, where a run of every link converted would also end with 0.
inline constexpr int ExitNoLinks = 3;
// The shell's codes for a run ended by SIGHUP, SIGINT, SIGTERM and SIGPIPE
// (128 + signal), which the tool ends with itself so that it can write what
// it has first.
inline constexpr int ExitHangUp = 129;
inline constexpr int ExitInterrupted = 130;
inline constexpr int ExitTerminated = 143;
inline constexpr int ExitBrokenPipe = 141;

struct ExitCodeMeaning {
  int code;
  std::string_view meaning;
};

// Every exit code of the tool, as --help lists them.
inline constexpr std::array<ExitCodeMeaning, 8> ExitCodes{{
    {ExitAllConverted, "every link converted"},
    {ExitSomeFailed, "some link failed, or the results could not be written"},
    {ExitUsageError,
     "usage error, or an -o FILE that another run is writing, that is the input, or\n"
     "that does not go with the input for --resume (FILE is left as it is)"},
    {ExitNoLinks, "no links found: the input held none (with --csv, no record)"},
    {ExitInterrupted, "interrupted (Ctrl-C); the results complete by then are written"},
    {ExitHangUp, "ended by SIGHUP, the same way"},
    {ExitTerminated, "ended by SIGTERM, the same way"},
    {ExitBrokenPipe, "the reader of standard output went away (| head)"},
}};

inline constexpr int DefaultJobs = 8;
#ifdef _WIN32
// Each fetch in flight holds a thread of its own with WinINet.
inline constexpr int MaxJobs = 32;
#else
// A fetch in flight costs a connection and some kilobytes on libcurl's
// loop, no thread.
inline constexpr int MaxJobs = 1000;
#endif

inline constexpr int MaxRetries = 100;

// The slowest --rate: one fetch a day.
inline constexpr double MinRate = 1.0 / (24 * 60 * 60);

// --connect-timeout and --max-time take seconds to the millisecond, up to a
// day: a longer wait is a mistake, not a wish.
inline constexpr std::chrono::milliseconds MinTimeout{1};
inline constexpr std::chrono::milliseconds MaxTimeout{24 * 60 * 60'000};

struct CliOptions {
  Mode mode = Mode::Auto;
  std::vector<std::string> links;
  bool json = false;
  int jobs = DefaultJobs;
  std::string output;  // the -o file; empty or "-": standard output
  bool resume = false;
  int retries = 0;
  std::optional<int> perHost;
  std::optional<double> rate;
  FetchTimeouts timeouts;  // --connect-timeout and --max-time
  bool csv = false;
  std::string column;  // --column; empty: the default link column
  bool progress = true;  // off with --no-progress
  bool fetchRepeats = false;  // every line fetched, even a link met before in the run
  bool findLinks = false;     // LINKs and standard input are free text to find links in
  bool withCode = false;      // plain output: each link followed by its extraction code
};

// Options to run with, or the exit code to end with at once: 0 after --help
// (to out) or --version (to out), ExitUsageError after a usage error (to err).
struct ParsedCommandLine {
  std::optional<CliOptions> options;
  int exitCode = ExitAllConverted;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace drovane
