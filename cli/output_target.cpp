/*
 * Opens where a run's records go. With resume, the existing file is checked first, which takes the
 * covered inputs from input; it is then cut back to its kept bytes and opened to append. Without
 * resume the file is truncated. A CSV header is written when the input has one and no bytes are
 * kept.
 */
#include "cli/output_target.h"

#include <system_error>

namespace drovane {
namespace {

// Cuts a torn last record off; what stays is the kept records.
bool cutAfterKept(const std::filesystem::path& path, std::uint64_t keptBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A size that cannot be read is accepted only for a missing file, which keeps nothing.
  if (error) return !std::filesystem::exists(path);
  if (size == keptBytes) return true;
  std::filesystem::resize_file(path, keptBytes, error);
  return !error;
}

std::string cannotWrite(const std::filesystem::path& path) { return path.string() + ": cannot be written"; }

}  // namespace

OpenedOutput OutputTarget::open(const OutputRequest& request, BatchInput& input, std::ostream& out) {
  KeptOutput kept;
  if (request.file && request.resume) {
    const ResumeCheck check =
        checkOutputToResume(*request.file, request.layout, input.header(), [&input] { return input.next(); });
    if (!check.kept) {
      // The third field marks this refusal as a file that does not go with this input; a write
      // failure below leaves it unset.
      return {std::nullopt, request.file->string() + ": cannot resume, " + check.error + "; it is left as it is",
              true};
    }
    kept = *check.kept;
    if (!cutAfterKept(*request.file, kept.bytes)) return {std::nullopt, cannotWrite(*request.file)};
  }
  OutputTarget target(out, kept);
  if (request.file) {
    const auto mode = std::ios::binary | (request.resume ? std::ios::app : std::ios::trunc);
    target.file_.emplace(*request.file, mode);
    if (!*target.file_) return {std::nullopt, cannotWrite(*request.file)};
  }
  if (request.layout.form == OutputForm::Csv && !input.header().empty() && kept.bytes == 0) {
    target.stream() << csvHeaderLine(input.header(), request.layout) << std::flush;
  }
  return {std::move(target), {}};
}

}  // namespace drovane
