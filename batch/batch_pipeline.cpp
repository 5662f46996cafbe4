#include "batch/batch_pipeline.h"

#include <utility>

namespace drovane {

BatchPipeline::BatchPipeline(PageFetcher& fetcher, const PipelineOptions& options, Env& env)
    : BatchPipeline(std::make_shared<PoliteFetcher>(fetcher, options.politeness, env), options, env) {}

BatchPipeline::BatchPipeline(std::shared_ptr<PoliteFetcher> polite, const PipelineOptions& options, Env& env)
    : polite_(std::move(polite)),
      mode_(options.mode),
      fetchRepeats_(options.fetchRepeats),
      retries_(sleepingRetryPlan(options.retries, env)) {
  polite_->changePoliteness(options.politeness);
}

void BatchPipeline::rememberDone(const InputLine& line, const LinkReport& report) {
  if (!fetchRepeats_) repeats_.rememberDone(line, report);
}

void BatchPipeline::noteTaken(InputLine& line) {
  if (!fetchRepeats_) repeats_.note(line);
}

LinkReport BatchPipeline::convert(const InputLine& line) {
  return repeats_.reportFor(line, [&] { return convertWithRetries(line, mode_, *polite_, retries_); });
}

}  // namespace drovane
