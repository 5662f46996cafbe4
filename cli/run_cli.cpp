#include "cli/run_cli.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "cli/checked_output.h"
#include "cli/command_line.h"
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

// The exit code once everything is flushed: a failed write to standard output
// makes the run a failure, and says why, unless the reader simply went away.
int checkOutput(int exitCode, const CliStreams& streams) {
  const std::error_code failure = writeFailure(streams.out);
  if (failure == std::errc::broken_pipe) return ExitBrokenPipe;
  if (failure) {
    streams.err << "drovane-cli: write error: " << failure.message() << "\n";
    exitCode = kExitSomeFailed;
  }
  streams.err.flush();
  return exitCode;
}

int endEarly(ReportWriter& writer, const CliStreams& streams) {
  if (writer.outputFailed()) return checkOutput(kExitSomeFailed, streams);
  writer.finishInterrupted();
  return checkOutput(ExitInterrupted, streams);
}

int convertAll(CliOptions options, const CliStreams& streams, PageFetcher& fetcher, RunControl& control) {
  LinkSource source(std::move(options.links), streams.in);
  const bool showProgress = streams.errTakesProgress && options.progress;
  ReportWriter writer(streams.out, streams.err, {options.json, showProgress, source.knownCount()});
  std::optional<int> earlyExit;
  const BatchSteps steps{
      [&] { return source.next(); },
      [&](const InputLine& line) { return convertLink(line, options.mode, fetcher); },
      [&](const LinkReport& report, BatchProgress progress) { writer.write(report, progress); },
      [&] { return writer.outputFailed() || control.stopRequested(); },
      [&] {
        earlyExit = endEarly(writer, streams);
        control.endNow(*earlyExit);
      },
  };
  switch (runOrderedBatch(steps, workerCount(options, source))) {
    case BatchEnd::Stopped: return *earlyExit;
    case BatchEnd::NoWorker:
      streams.err << "drovane-cli: could not start a worker thread\n";
      return checkOutput(kExitSomeFailed, streams);
    case BatchEnd::Finished: break;
  }
  writer.finish();
  return checkOutput(writer.anyFailed() ? kExitSomeFailed : kExitAllConverted, streams);
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliStreams& streams, PageFetcher& fetcher, RunControl& control) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv, streams.out, streams.err);
  if (!parsed.options) return checkOutput(parsed.exitCode, streams);
  return convertAll(std::move(*parsed.options), streams, fetcher, control);
}

}  // namespace drovane
