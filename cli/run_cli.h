// The whole tool, apart from where its streams and its fetcher come from.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>

#include "cli/run_control.h"
#include "formats/output_file.h"
#include "net/fetch_settings.h"
#include "net/fetch_loop.h"

namespace drovane {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool errTakesProgress = false;  // standard error can show a progress line (see terminal.h)
  std::optional<FileIdentity> inFile{};  // the regular file standard input reads, if it is one
  bool inClosed = false;  // the program was started with standard input closed
};

// Gives the loop the run fetches on once the command line is read, its
// fetches waiting as the options say; the loop must outlive the run.
using FetcherFor = std::function<FetchLoop&(const FetchTimeouts& timeouts)>;

// Parses the command line, converts the links and writes the results; gives
// the exit code (see command_line.h). A write to `out` that fails (see
// checked_output.h) ends the run: with the message "drovane-cli: write
// error: REASON" and exit code 1, or, when the reader went away (a broken
// pipe, as under `| head`), quietly with ExitBrokenPipe. When the user asks
// it to stop, the run writes the results complete by then in input order,
// says that it was interrupted and ends with control.stopExitCode(). Either early
// end goes through control.endNow.
int runCli(int argc, const char* const* argv, const CliStreams& streams, const FetcherFor& fetcherFor,
           RunControl& control);

}  // namespace drovane
