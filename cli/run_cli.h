// The whole tool, apart from where its streams and its fetcher come from.
#pragma once

#include <istream>
#include <ostream>

#include "net/page_fetcher.h"

namespace drovane {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;
};

// Parses the command line, converts the links and writes the results; gives
// the exit code (see command_line.h).
int runCli(int argc, const char* const* argv, const CliStreams& streams, PageFetcher& fetcher);

}  // namespace drovane
