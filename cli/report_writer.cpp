#include "cli/report_writer.h"

#include <string>

#include "formats/shown_text.h"

namespace drovane {
namespace {

// Carriage return and erase-to-end-of-line: the progress line is redrawn in place.
constexpr std::string_view ClearLine = "\r\x1b[K";

}  // namespace

ReportWriter::ReportWriter(std::ostream& out, std::ostream& err, WriterSettings settings)
    : out_(out), err_(err), settings_(settings), total_(settings.knownCount) {}

void ReportWriter::write(const LinkReport& report, const std::any& payload, BatchProgress progress) {
  if (outputFailed()) return;
  clearProgress();
  held_ += outputRecord(report, payload, settings_.layout);
  // A failure's message follows its record, so that on a terminal that
  // shows both streams it comes after the results before it.
  const bool failure = isFailure(report, settings_.layout);
  if (!progress.nextReady || failure || held_.size() >= HeldOutputLimit) releaseHeld();
  if (outputFailed()) return;
  done_ = progress.done;
  if (!total_) total_ = progress.total;
  if (failure) {
    ++failed_;
    err_ << "drovane-cli: " << quotedInput(report.input) << ": " << escapedText(report.reason) << "\n";
  }
  showProgress();
  err_.flush();
}

void ReportWriter::finish() {
  releaseHeld();
  clearProgress();
}

void ReportWriter::finishInterrupted() {
  releaseHeld();
  clearProgress();
  err_ << "drovane-cli: interrupted; " << counts() << "\n" << std::flush;
}

void ReportWriter::releaseHeld() {
  if (held_.empty() || outputFailed()) return;
  out_ << held_;
  out_.flush();
  held_.clear();
  if (!out_) outputFailed_ = true;
}

void ReportWriter::showProgress() {
  if (!settings_.showProgress || (total_ && *total_ < 2)) return;
  err_ << "drovane-cli: " << counts();
  progressShown_ = true;
}

// "3/10 done, 1 failed", or "3 done, 1 failed" while the total is unknown.
std::string ReportWriter::counts() const {
  std::string text = std::to_string(done_);
  if (total_) {
    text += '/';
    text += std::to_string(*total_);
  }
  return text + " done, " + std::to_string(failed_) + " failed";
}

void ReportWriter::clearProgress() {
  if (progressShown_) err_ << ClearLine << std::flush;
  progressShown_ = false;
}

}  // namespace drovane
