// What every batch converts its links through, whoever drives it: politely
// towards each host (the loop it is given sees to that, see
// net/polite_fetch_loop.h), again after a passing failure (see
// link_retries.h), and each repeated link fetched once (see
// repeated_links.h) unless repeats are to be fetched again.
//
// A pipeline serves one run; its repeats are that run's own. Its loop may
// be shared by the runs of a program that makes one after another.
//
// Thread safety: rememberDone before the run starts; start on the loop's
// thread.
#pragma once

#include "batch/convert_link.h"
#include "batch/input_line.h"
#include "batch/link_report.h"
#include "batch/link_retries.h"
#include "batch/repeated_links.h"
#include "net/fetch_loop.h"

namespace drovane {

struct PipelineOptions {
  Mode mode = Mode::Auto;
  int retries = 0;            // attempts after the first for a passing failure
  bool fetchRepeats = false;  // every line is fetched, however often its link came before
};

class BatchPipeline {
 public:
  // Fetches through loop, which must outlive the pipeline's conversions.
  BatchPipeline(FetchLoop& loop, const PipelineOptions& options);

  // Takes report as the result of line, settled before this run (a line
  // kept from an earlier run that is resumed), so that its repeats in this
  // run are not fetched.
  void rememberDone(const InputLine& line, const LinkReport& report);

  // On the loop's thread, in input order: converts the line, or gives it
  // its first occurrence's report when its link came before in this run.
  // done runs on the loop's thread, exactly once, with the report carrying
  // the line's extraction code; it may run inside this call.
  void start(InputLine line, ReportDone done);

 private:
  FetchLoop& loop_;
  const Mode mode_;
  const bool fetchRepeats_;
  const RetryPlan retries_;
  RepeatedLinks repeats_;
};

}  // namespace drovane
