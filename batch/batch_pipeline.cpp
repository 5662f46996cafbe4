#include "batch/batch_pipeline.h"

#include <utility>

namespace drovane {
namespace {

// The code belongs to the line, not to its link's result, which a repeat
// of the link shares.
ReportDone withCodeOf(const InputLine& line, ReportDone done) {
  return [code = line.extractionCode, done = std::move(done)](LinkReport report) {
    report.extractionCode = code;
    done(std::move(report));
  };
}

}  // namespace

BatchPipeline::BatchPipeline(FetchLoop& loop, const PipelineOptions& options)
    : loop_(loop),
      mode_(options.mode),
      fetchRepeats_(options.fetchRepeats),
      retries_(randomRetryPlan(options.retries)) {}

void BatchPipeline::rememberDone(const InputLine& line, const LinkReport& report) {
  if (!fetchRepeats_) repeats_.rememberDone(line, report);
}

void BatchPipeline::start(InputLine line, ReportDone done) {
  done = withCodeOf(line, std::move(done));
  if (!fetchRepeats_) repeats_.note(line);
  repeats_.start(
      line, [this, &line](ReportDone converted) { startWithRetries(line, mode_, loop_, retries_, std::move(converted)); },
      std::move(done));
}

}  // namespace drovane
