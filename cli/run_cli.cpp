#include "cli/run_cli.h"

#include <algorithm>

#include "cli/batch_input.h"
#include "cli/command_line.h"
#include "cli/link_retries.h"
#include "cli/ordered_batch.h"
#include "cli/output_target.h"
#include "cli/polite_fetcher.h"
#include "cli/report_writer.h"

namespace drovane {
namespace {

// No more workers than links, when their number is known.
int workerCount(const CliOptions& options, const BatchInput& input) {
  const std::size_t links = input.knownCount().value_or(static_cast<std::size_t>(options.jobs));
  return static_cast<int>(std::clamp<std::size_t>(links, 1, static_cast<std::size_t>(options.jobs)));
}

BatchInput openInput(CliOptions& options, std::istream& in) {
  if (options.csv) return BatchInput(in, options.column);
  return BatchInput(std::move(options.links), in);
}

OutputLayout layoutOf(const CliOptions& options) {
  const OutputForm form = options.csv ? OutputForm::Csv : options.json ? OutputForm::Json : OutputForm::Plain;
  return {form, options.retries > 0};
}

OutputRequest outputRequest(const CliOptions& options) {
  OutputRequest request{std::nullopt, options.resume, layoutOf(options)};
  if (!options.output.empty()) request.file = options.output;
  return request;
}

int fail(const CliStreams& streams, const std::string& message, int exitCode) {
  streams.err << "drovane-cli: " << message << "\n";
  return exitCode;
}

int convertAll(CliOptions options, const CliStreams& streams, PageFetcher& fetcher) {
  if (options.csv && !csvAvailable()) return fail(streams, "--csv is not available in this build", kExitUsageError);
  BatchInput input = openInput(options, streams.in);
  if (!input.error().empty()) return fail(streams, "standard input: " + input.error(), kExitUsageError);
  OpenedOutput opened = OutputTarget::open(outputRequest(options), input, streams.out);
  if (!opened.target) return fail(streams, opened.error, opened.mismatch ? kExitUsageError : kExitSomeFailed);
  OutputTarget& output = *opened.target;

  PoliteFetcher polite(fetcher, {options.perHost, options.rate});
  const RetryPlan retries = sleepingRetryPlan(options.retries);
  ReportWriter writer(output.stream(), streams.err, {layoutOf(options), streams.errIsTerminal, input.knownCount()});
  const BatchSteps steps{
      [&] { return input.next(); },
      [&](const InputLine& line) { return convertWithRetries(line, options.mode, polite, retries); },
      [&](const LinkReport& report, BatchProgress progress) { writer.write(report, progress); },
  };
  const bool ran = runOrderedBatch(steps, workerCount(options, input));
  writer.finish();
  if (!ran) return fail(streams, "could not start a worker thread", kExitSomeFailed);
  if (!input.error().empty()) return fail(streams, "standard input: " + input.error(), kExitSomeFailed);
  const bool anyFailed = writer.anyFailed() || output.kept().failures > 0;
  return anyFailed ? kExitSomeFailed : kExitAllConverted;
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliStreams& streams, PageFetcher& fetcher) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv, streams.out, streams.err);
  if (!parsed.options) return parsed.exitCode;
  return convertAll(std::move(*parsed.options), streams, fetcher);
}

}  // namespace drovane
