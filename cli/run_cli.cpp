#include "cli/run_cli.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "batch/batch_pipeline.h"
#include "batch/ordered_batch.h"
#include "cli/command_line.h"
#include "cli/open_file_limit.h"
#include "cli/report_writer.h"
#include "env/real_env.h"
#include "formats/batch_input.h"
#include "formats/checked_output.h"
#include "formats/output_target.h"
#include "net/polite_fetch_loop.h"

namespace drovane {
namespace {

// No more links in flight than there are links, when their number is known,
// nor than the open-file limit leaves connections for, which is said.
int inFlightCount(const CliOptions& options, const BatchInput& input, std::ostream& err) {
  const std::size_t links = input.knownCount().value_or(static_cast<std::size_t>(options.jobs));
  const int wanted = static_cast<int>(std::clamp<std::size_t>(links, 1, static_cast<std::size_t>(options.jobs)));
  const int allowed = fetchesWithinFileLimit(wanted);
  if (allowed < wanted) {
    err << "drovane-cli: " << allowed << " fetches at once, not " << wanted
        << ": the limit on open files leaves room for no more\n";
  }
  return allowed;
}

// The exit code once everything is flushed: a failed write to the output
// makes the run a failure, and says why, unless the reader simply went away.
int checkOutput(int exitCode, std::ostream& out, const CliStreams& streams) {
  const std::error_code failure = writeFailure(out);
  if (failure == std::errc::broken_pipe) return ExitBrokenPipe;
  if (failure) {
    streams.err << "drovane-cli: write error: " << failure.message() << "\n";
    exitCode = ExitSomeFailed;
  }
  streams.err.flush();
  return exitCode;
}

int endEarly(ReportWriter& writer, std::ostream& out, const CliStreams& streams, const RunControl& control) {
  if (writer.outputFailed()) return checkOutput(ExitSomeFailed, out, streams);
  writer.finishInterrupted();
  return checkOutput(control.stopExitCode(), out, streams);
}

int fail(const std::string& message, int exitCode, const CliStreams& streams, std::ostream& out) {
  streams.err << "drovane-cli: " << message << "\n";
  return checkOutput(exitCode, out, streams);
}

int fail(const std::string& message, int exitCode, const CliStreams& streams) {
  return fail(message, exitCode, streams, streams.out);
}

BatchInput openInput(CliOptions& options, std::istream& in) {
  if (options.csv && !options.findLinks) return BatchInput(in, options.column);
  const auto reading = options.findLinks ? BatchInput::LinkReading::FoundInText : BatchInput::LinkReading::OneALine;
  return BatchInput(std::move(options.links), in, reading);
}

OutputLayout layoutOf(const CliOptions& options) {
  const OutputForm form = options.csv ? OutputForm::Csv : options.json ? OutputForm::Json : OutputForm::Plain;
  return {form, options.retries > 0, options.withCode};
}

bool readsStandardInput(const CliOptions& options) {
  return (options.csv && !options.findLinks) || options.links.empty() || std::find(options.links.begin(), options.links.end(), "-") != options.links.end();
}

// "-o -", like no -o, means standard output.
OutputRequest outputRequest(const CliOptions& options, const CliStreams& streams) {
  OutputRequest request{std::nullopt, options.resume, layoutOf(options), std::nullopt};
  if (!options.output.empty() && options.output != "-") request.file = options.output;
  if (readsStandardInput(options)) request.input = streams.inFile;
  return request;
}

// A link found in free text is taken once anyway, and --fetch-repeats asks
// for no memory of links: either way every line taken is fetched.
PipelineOptions pipelineOptions(const CliOptions& options) {
  return {options.mode, options.retries, options.fetchRepeats || options.findLinks};
}

// Progress counts the links that a resumed file already holds as done.
BatchProgress countingKept(BatchProgress progress, std::size_t kept) {
  progress.done += kept;
  progress.read += kept;
  if (progress.total) *progress.total += kept;
  return progress;
}

int convertAll(CliOptions options, const CliStreams& streams, FetchLoop& loop, RunControl& control) {
  PoliteFetchLoop polite(loop, {options.perHost, options.rate});
  BatchPipeline pipeline(polite, pipelineOptions(options));
  OutputRequest request = outputRequest(options, streams);
  request.keptResult = [&pipeline](const InputLine& line, const LinkReport& result) {
    pipeline.rememberDone(line, result);
  };
  // Known before the output is opened, so that an -o FILE is left as it is.
  if (streams.inClosed && readsStandardInput(options)) {
    return fail("standard input: " + std::generic_category().message(EBADF), ExitSomeFailed, streams);
  }
  BatchInput input = openInput(options, streams.in);
  if (!input.error().empty()) return fail("standard input: " + input.error(), ExitUsageError, streams);
  OpenedOutput opened = OutputTarget::open(request, input, streams.out);
  if (!opened.target) return fail(opened.error, opened.usageError ? ExitUsageError : ExitSomeFailed, streams);
  std::ostream& out = opened.target->stream();

  const bool showProgress = streams.errTakesProgress && options.progress;
  ReportWriter writer(out, streams.err, {layoutOf(options), showProgress, input.knownCount()});
  std::optional<int> earlyExit;
  bool anyLinkRead = false;  // by the reader's thread, looked at once the batch is done
  const BatchSteps steps{
      [&] {
        std::optional<BatchItem> item = input.next();
        anyLinkRead = anyLinkRead || item.has_value();
        return item;
      },
      [&](InputLine line, ReportDone done) { pipeline.start(std::move(line), std::move(done)); },
      [&](const LinkReport& report, const std::any& payload, BatchProgress progress) {
        writer.write(report, payload, countingKept(progress, opened.target->kept().records));
      },
      [&] { return writer.outputFailed() || control.stopRequested(); },
      [&] {
        polite.stop();  // the links already passed to the loop are dropped too
        earlyExit = endEarly(writer, out, streams, control);
        control.endNow(*earlyExit);
      },
  };
  const int fetches = inFlightCount(options, input, streams.err);
  polite.post([&polite, politeness = Politeness{options.perHost, options.rate, fetches}] {
    polite.changePoliteness(politeness);
  });
  switch (runOrderedBatch(steps, polite, linksInFlightFor(fetches), realEnv())) {
    case BatchEnd::Stopped: return *earlyExit;
    case BatchEnd::NoReader: return fail("could not start the thread that reads the links", ExitSomeFailed, streams, out);
    case BatchEnd::Finished: break;
  }
  writer.finish();
  if (!input.error().empty()) return fail("standard input: " + input.error(), ExitSomeFailed, streams, out);
  // A resumed run whose every link is done already did read links.
  if (!anyLinkRead && opened.target->kept().records == 0) return fail("no links found", ExitNoLinks, streams, out);
  const bool anyFailed = writer.anyFailed() || opened.target->kept().failures > 0;
  return checkOutput(anyFailed ? ExitSomeFailed : ExitAllConverted, out, streams);
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliStreams& streams, const FetcherFor& fetcherFor,
           RunControl& control) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv, streams.out, streams.err);
  if (!parsed.options) return checkOutput(parsed.exitCode, streams.out, streams);
  FetchLoop& loop = fetcherFor(parsed.options->timeouts);
  return convertAll(std::move(*parsed.options), streams, loop, control);
}

}  // namespace drovane
