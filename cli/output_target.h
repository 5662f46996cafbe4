// Where a run's records go: standard output, or the file named by -o. The
// file is written afresh, or with --resume taken up again after its last
// complete record (see output_resume.h): the torn tail is cut off, and the
// records of the inputs it already covers are kept and those inputs skipped.
// Each record reaches the file whole with one write and is flushed at once,
// so a run killed at any moment leaves whole records and at most one torn.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/batch_input.h"
#include "cli/output_resume.h"

namespace drovane {

struct OutputRequest {
  std::optional<std::filesystem::path> file;  // none: standard output
  bool resume = false;
  OutputLayout layout;
};

struct OpenedOutput;

class OutputTarget {
 public:
  // Opens the output and, for CSV, writes the header unless a kept part
  // holds it. With resume, takes the inputs of the kept records from input.
  static OpenedOutput open(const OutputRequest& request, BatchInput& input, std::ostream& out);

  std::ostream& stream() { return file_ ? *file_ : *out_; }
  const KeptOutput& kept() const { return kept_; }

 private:
  OutputTarget(std::ostream& out, KeptOutput kept) : out_(&out), kept_(kept) {}

  std::ostream* out_;
  std::optional<std::ofstream> file_;
  KeptOutput kept_;
};

struct OpenedOutput {
  std::optional<OutputTarget> target;  // nothing when the output cannot be used
  std::string error;                   // why, for a message
  bool mismatch = false;               // the file does not go with this input: a usage error
};

}  // namespace drovane
