// drovane-cli: converts share links on the command line; see command_line.h.
#include <unistd.h>

#include <iostream>

#include "cli/run_cli.h"
#include "net/fetch_page.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const drovane::CliStreams streams{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
  return drovane::runCli(argc, argv, streams, drovane::processFetcher());
}
