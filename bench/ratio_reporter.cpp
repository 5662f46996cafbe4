/*
 * Records each benchmark's bytes_per_second counter while the console reporter prints its runs,
 * then compares two recorded rates by function name. ReportRuns has to see a benchmark before
 * bytesPerSecond or printRatio can find it. A later run under the same function name overwrites
 * the earlier figure.
 */
#include "bench/ratio_reporter.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>

namespace drovane::bench {

RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) == 1 ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const auto rate = run.counters.find("bytes_per_second");
    // Runs that errored or carry no byte counter are never recorded, so printRatio reports them as
    // not measured.
    if (rate == run.counters.end() || run.error_occurred) continue;
    // A repeated benchmark is known by its median; a single run by itself.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    // A repeated benchmark's separate repetitions and its other aggregates, such as mean and
    // stddev, are skipped. Only the median is stored for it.
    if (single || run.aggregate_name == "median") bytesPerSecond_[run.run_name.function_name] = rate->second.value;
  }
}

std::optional<double> RatioReporter::bytesPerSecond(const std::string& name) const {
  const auto found = bytesPerSecond_.find(name);
  if (found == bytesPerSecond_.end()) return std::nullopt;
  return found->second;
}

bool RatioReporter::printRatio(const std::string& numerator, const std::string& denominator,
                               std::optional<double> goal) const {
  const std::optional<double> top = bytesPerSecond(numerator);
  const std::optional<double> bottom = bytesPerSecond(denominator);
  std::ostream& out = GetOutputStream();
  // A zero or negative denominator counts as not measured, so the division below never divides by
  // zero.
  if (!top || !bottom || *bottom <= 0) {
    out << numerator << " / " << denominator << ": not measured\n";
    return false;
  }
  const double ratio = *top / *bottom;
  char line[200];
  // Rates are shown in MB of 1e6 bytes. For example, 300e6 over 150e6 prints 300.0 and 150.0 MB/s
  // and "= 2.00".
  std::snprintf(line, sizeof line, "%-24s %8.1f MB/s / %-8s %8.1f MB/s = %5.2f", numerator.c_str(), *top / 1e6,
                denominator.c_str(), *bottom / 1e6, ratio);
  out << line;
  if (goal) {
    std::snprintf(line, sizeof line, "  (goal >= %.2f)%s", *goal, ratio >= *goal ? "" : "  MISSED");
    out << line;
  }
  out << std::endl;
  // With no goal, any measured pair returns true.
  return !goal || ratio >= *goal;
}

}  // namespace drovane::bench
