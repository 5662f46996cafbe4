// Writes the reports of a run as the tool promises: one record per link on
// the output in input order (see output_records.h), a line per failure on
// standard error, and a progress line on standard error when it is a terminal
// and the batch holds more than one link. A CSV record without a link is no
// failure: it only keeps its place.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

#include "cli/link_report.h"
#include "cli/ordered_batch.h"
#include "cli/output_records.h"

namespace drovane {

struct WriterSettings {
  OutputLayout layout;
  bool errIsTerminal = false;
  std::optional<std::size_t> knownCount;  // the batch's size, when known up front
};

class ReportWriter {
 public:
  ReportWriter(std::ostream& out, std::ostream& err, WriterSettings settings);

  // The output is flushed after each record so that a reader sees every
  // result as soon as it is ready, and a file holds it whole.
  void write(const LinkReport& report, BatchProgress progress);

  // Removes the progress line, if one is shown.
  void finish();

  bool anyFailed() const { return failed_ > 0; }

 private:
  void writeResult(const LinkReport& report);
  void showProgress(BatchProgress progress);

  std::ostream& out_;
  std::ostream& err_;
  WriterSettings settings_;
  std::size_t failed_ = 0;
  bool progressShown_ = false;
};

// The input as it may safely stand in a message on a terminal: in double
// quotes, with control bytes, quotes and backslashes escaped.
std::string quotedInput(std::string_view input);

}  // namespace drovane
