// A console reporter that also remembers each benchmark's throughput, so that
// a run can end by printing how one benchmark compares with another.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drovane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only when standard output is a terminal.
  RatioReporter();

  void ReportRuns(const std::vector<Run>& runs) override;

  // Bytes per second of the named benchmark (its median when repeated).
  std::optional<double> bytesPerSecond(const std::string& name) const;

  // Prints both throughputs and "= ratio", with the goal when there is one;
  // false when a figure is missing or the goal is missed.
  bool printRatio(const std::string& numerator, const std::string& denominator,
                  std::optional<double> goal = std::nullopt) const;

 private:
  std::map<std::string, double> bytesPerSecond_;
};

}  // namespace drovane::bench
