// Writes the reports of a run as the tool promises: one record per link on
// the output in input order (see output_records.h), a line per failure on
// standard error, and, when asked to, a progress line on standard error for a
// batch that is not known to hold a single link. The progress line counts
// "N done" while the batch's size is unknown and "N/M done" once it is known.
// A CSV record without a link is no failure: it only keeps its place.
#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "batch/link_report.h"
#include "batch/ordered_batch.h"
#include "formats/output_records.h"

namespace drovane {

struct WriterSettings {
  OutputLayout layout;
  bool showProgress = false;              // standard error is a terminal that takes escape codes
  std::optional<std::size_t> knownCount;  // the batch's size, when known up front
};

class ReportWriter {
 public:
  ReportWriter(std::ostream& out, std::ostream& err, WriterSettings settings);

  // A record is written and flushed as soon as no later one is ready to
  // follow it, so that a reader sees every result once it is ready and a
  // file holds it whole; records that are ready together go out in one
  // write (up to HeldOutputLimit bytes), which spares a system call per link
  // in a fast batch. A failure's record is written before its message.
  // Once writing to the output failed, nothing more is written anywhere.
  void write(const LinkReport& report, const std::any& payload, BatchProgress progress);

  // Removes the progress line, if one is shown.
  void finish();

  // Ends a run that the user stopped with a line that says so and how far it
  // got, in place of the progress line.
  void finishInterrupted();

  bool anyFailed() const { return failed_ > 0; }

  // True once a write to the output failed. Safe to call from any thread.
  bool outputFailed() const { return outputFailed_.load(); }

 private:
  void releaseHeld();
  void showProgress();
  std::string counts() const;
  void clearProgress();

  static constexpr std::size_t HeldOutputLimit = 64 * 1024;

  std::ostream& out_;
  std::string held_;  // whole records not yet written
  std::ostream& err_;
  WriterSettings settings_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  std::optional<std::size_t> total_;
  bool progressShown_ = false;
  std::atomic<bool> outputFailed_ = false;
};

}  // namespace drovane
