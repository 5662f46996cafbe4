#include "formats/output_target.h"

namespace drovane {
namespace {

OpenedOutput refusal(const std::filesystem::path& path, const std::string& why, bool usageError) {
  return {std::nullopt, path.string() + ": " + why, usageError};
}

// Checks the file against the input and finds the records to keep.
ResumeCheck keptRecords(const OutputRequest& request, BatchInput& input) {
  return checkOutputToResume(*request.file, request.layout, input.header(), [&input] { return input.next(); },
                             request.keptResult);
}

}  // namespace

OpenedOutput OutputTarget::open(const OutputRequest& request, BatchInput& input, std::ostream& out) {
  KeptOutput kept;
  std::unique_ptr<OutputFile> file;
  if (request.file) {
    OutputFile::Opening opening = OutputFile::open(*request.file, request.resume, request.input);
    if (!opening.file) {
      return refusal(*request.file, opening.error, opening.refusal != OutputRefusal::CannotOpen);
    }
    file = std::move(opening.file);
    if (request.resume) {
      const ResumeCheck check = keptRecords(request, input);
      if (!check.kept) return refusal(*request.file, "cannot resume, " + check.error + "; it is left as it is", true);
      kept = *check.kept;
    }
    if (const std::error_code error = file->keepFirst(kept.bytes)) {
      return refusal(*request.file, "cannot be written: " + error.message(), false);
    }
  }
  OutputTarget target(out, std::move(file), kept);
  if (request.layout.form == OutputForm::Csv && !input.header().empty() && kept.bytes == 0) {
    target.stream() << csvHeaderLine(input.header(), request.layout) << std::flush;
  }
  return {std::move(target), {}};
}

}  // namespace drovane
