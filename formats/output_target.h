// Where a run's records go: standard output, or the file named by -o. The
// file is written afresh, or with --resume taken up again after its last
// complete record (see output_resume.h): the torn tail is cut off, and the
// records of the inputs it already covers are kept and those inputs skipped.
// Each record reaches the file whole with one write and is flushed at once,
// so a run killed at any moment leaves whole records and at most one torn.
// The file is held for the run (see output_file.h) and refused, untouched,
// when another run holds it or when it is the run's own input.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "formats/batch_input.h"
#include "formats/output_file.h"
#include "formats/output_resume.h"

namespace drovane {

struct OutputRequest {
  std::optional<std::filesystem::path> file;  // none: standard output
  bool resume = false;
  OutputLayout layout;
  std::optional<FileIdentity> input;  // the file the run reads its input from, if any
  KeptResult keptResult{};   // with resume: told of each kept record's result
};

struct OpenedOutput;

class OutputTarget {
 public:
  // Opens the output and, for CSV, writes the header unless a kept part
  // holds it. With resume, takes the inputs of the kept records from input.
  static OpenedOutput open(const OutputRequest& request, BatchInput& input, std::ostream& out);

  std::ostream& stream() { return file_ ? file_->stream() : *out_; }
  const KeptOutput& kept() const { return kept_; }

 private:
  OutputTarget(std::ostream& out, std::unique_ptr<OutputFile> file, KeptOutput kept)
      : out_(&out), file_(std::move(file)), kept_(kept) {}

  std::ostream* out_;
  std::unique_ptr<OutputFile> file_;
  KeptOutput kept_;
};

struct OpenedOutput {
  std::optional<OutputTarget> target;  // nothing when the output cannot be used
  std::string error;                   // why, for a message
  bool usageError = false;             // the file does not go with this run: refused before anything is written
};

}  // namespace drovane
