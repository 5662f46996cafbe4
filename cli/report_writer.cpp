#include "cli/report_writer.h"

#include <cstdio>
#include <string>


namespace drovane {
namespace {

// Carriage return and erase-to-end-of-line: the progress line is redrawn in place.
constexpr std::string_view kClearLine = "\r\x1b[K";

bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string quotedInput(std::string_view input) {
  std::string quoted = "\"";
  for (char c : input) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (isControlByte(static_cast<unsigned char>(c))) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

ReportWriter::ReportWriter(std::ostream& out, std::ostream& err, WriterSettings settings)
    : out_(out), err_(err), settings_(settings) {}

void ReportWriter::write(const LinkReport& report, BatchProgress progress) {
  if (progressShown_) err_ << kClearLine << std::flush;
  writeResult(report);
  if (isFailure(report, settings_.layout)) {
    ++failed_;
    err_ << "drovane-cli: " << quotedInput(report.input) << ": " << report.reason << "\n";
  }
  showProgress(progress);
  err_.flush();
}

void ReportWriter::finish() {
  if (progressShown_) err_ << kClearLine << std::flush;
  progressShown_ = false;
}

void ReportWriter::writeResult(const LinkReport& report) {
  out_ << outputRecord(report, settings_.layout);
  out_.flush();
}

void ReportWriter::showProgress(BatchProgress progress) {
  const std::size_t total = settings_.knownCount.value_or(progress.read);
  if (!settings_.errIsTerminal || total < 2) return;
  err_ << progress.done << "/" << total << " links done, " << failed_ << " failed";
  progressShown_ = true;
}

}  // namespace drovane
