#include "batch/batch_pipeline.h"

#include <utility>

namespace drovane {

BatchPipeline::BatchPipeline(FetchLoop& loop, const PipelineOptions& options)
    : loop_(loop),
      mode_(options.mode),
      fetchRepeats_(options.fetchRepeats),
      retries_(randomRetryPlan(options.retries)) {}

void BatchPipeline::rememberDone(const InputLine& line, const LinkReport& report) {
  if (!fetchRepeats_) repeats_.rememberDone(line, report);
}

void BatchPipeline::start(InputLine line, ReportDone done) {
  if (!fetchRepeats_) repeats_.note(line);
  repeats_.start(
      line, [this, &line](ReportDone converted) { startWithRetries(line, mode_, loop_, retries_, std::move(converted)); },
      std::move(done));
}

}  // namespace drovane
