// What every batch converts its links through, whoever drives it: politely
// towards each host (see net/polite_fetcher.h), again after a passing
// failure (see link_retries.h), and each repeated link fetched once (see
// repeated_links.h) unless repeats are to be fetched again.
//
// A pipeline serves one run; its repeats are that run's own. Its polite
// fetcher may be shared by the runs of a program that makes one after
// another, so that a host's places and pace carry over from each run to the
// next, even while a stopped run's fetches are still in flight.
//
// Thread safety: noteTaken by one thread at a time, convert by any number.
#pragma once

#include <memory>

#include "batch/convert_link.h"
#include "batch/input_line.h"
#include "batch/link_report.h"
#include "batch/link_retries.h"
#include "batch/repeated_links.h"
#include "env/env.h"
#include "net/page_fetcher.h"
#include "net/polite_fetcher.h"

namespace drovane {

struct PipelineOptions {
  Mode mode = Mode::Auto;
  Politeness politeness;
  int retries = 0;            // attempts after the first for a passing failure
  bool fetchRepeats = false;  // every line is fetched, however often its link came before
};

class BatchPipeline {
 public:
  // Fetches through a polite fetcher of its own in front of fetcher, which
  // must outlive the pipeline. Sleeps and reads the time through env.
  BatchPipeline(PageFetcher& fetcher, const PipelineOptions& options, Env& env);
  // Fetches through polite, which from now on follows options.politeness
  // for every run it serves; the pipeline keeps it alive as long as itself.
  BatchPipeline(std::shared_ptr<PoliteFetcher> polite, const PipelineOptions& options, Env& env);

  // Takes report as the result of line, settled before this run (a line
  // kept from an earlier run that is resumed), so that its repeats in this
  // run are not fetched. Called before the first line is taken.
  void rememberDone(const InputLine& line, const LinkReport& report);

  // Marks the line as a repeat when its link came before in this run.
  // Called in input order, as each line is taken.
  void noteTaken(InputLine& line);

  // The line's report: converted, or the first occurrence's when it is a
  // repeat.
  LinkReport convert(const InputLine& line);

 private:
  const std::shared_ptr<PoliteFetcher> polite_;
  const Mode mode_;
  const bool fetchRepeats_;
  const RetryPlan retries_;
  RepeatedLinks repeats_;
};

}  // namespace drovane
