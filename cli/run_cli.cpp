#include "cli/run_cli.h"

#include <algorithm>

#include "cli/command_line.h"
#include "cli/link_retries.h"
#include "cli/link_source.h"
#include "cli/ordered_batch.h"
#include "cli/report_writer.h"

namespace drovane {
namespace {

// No more workers than links, when their number is known.
int workerCount(const CliOptions& options, const LinkSource& source) {
  const std::size_t links = source.knownCount().value_or(static_cast<std::size_t>(options.jobs));
  return static_cast<int>(std::clamp<std::size_t>(links, 1, static_cast<std::size_t>(options.jobs)));
}

int convertAll(CliOptions options, const CliStreams& streams, PageFetcher& fetcher) {
  LinkSource source(std::move(options.links), streams.in);
  const RetryPlan retries = sleepingRetryPlan(0);
  ReportWriter writer(streams.out, streams.err, {options.json, streams.errIsTerminal, source.knownCount()});
  const BatchSteps steps{
      [&] { return source.next(); },
      [&](const InputLine& line) { return convertWithRetries(line, options.mode, fetcher, retries); },
      [&](const LinkReport& report, BatchProgress progress) { writer.write(report, progress); },
  };
  const bool ran = runOrderedBatch(steps, workerCount(options, source));
  writer.finish();
  if (!ran) {
    streams.err << "drovane-cli: could not start a worker thread\n";
    return kExitSomeFailed;
  }
  return writer.anyFailed() ? kExitSomeFailed : kExitAllConverted;
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliStreams& streams, PageFetcher& fetcher) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv, streams.out, streams.err);
  if (!parsed.options) return parsed.exitCode;
  return convertAll(std::move(*parsed.options), streams, fetcher);
}

}  // namespace drovane
