/*
 * Opens a run's output file in checked steps and wraps its descriptor in a buffered stream. With
 * mustBeRegular it first refuses an existing non-regular path. It then opens the file without
 * cutting it, notes whether it is regular, takes a non-blocking lock and compares the file's
 * identity with the input's. Only then is the file handed back. keepFirst later cuts it to the
 * kept records before new ones are appended.
 */
#include "formats/output_file.h"

#include "formats/output_file_system.h"

namespace drovane {
namespace {

OutputFile::Opening refused(OutputRefusal refusal, std::string error) { return {nullptr, refusal, std::move(error)}; }

OutputFile::Opening cannotOpen(const std::error_code& error) {
  return refused(OutputRefusal::CannotOpen, "cannot be written: " + error.message());
}

}  // namespace

OutputFile::Opening OutputFile::open(const std::filesystem::path& path, bool mustBeRegular,
                                     std::optional<FileIdentity> input) {
  if (mustBeRegular) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return refused(OutputRefusal::NotRegular, "cannot resume, it is not a regular file");
    }
  }
  std::error_code error;
  const int fd = openForWriting(path, error);
  if (fd < 0) return cannotOpen(error);
  const std::optional<FileIdentity> identity = regularFileIdentity(fd);
  // The object owns the descriptor from here on, so each refusal below closes the file through the
  // destructor.
  std::unique_ptr<OutputFile> file(new OutputFile(fd, identity.has_value()));
  switch (lockForWriting(fd)) {
    case LockResult::HeldElsewhere:
      return refused(OutputRefusal::InUse, "another run is writing to it; it is left as it is");
    case LockResult::Locked:
    case LockResult::NotSupported: break;
  }
  // A non-regular output has no identity, so it is never taken for a regular input file.
  if (input && identity == input) {
    return refused(OutputRefusal::IsInput, "it is the input too; writing to it would lose the input");
  }
  return {std::move(file), OutputRefusal::None, {}};
}

// buffer_ is declared before stream_, so the stream is built on a buffer that already exists.
OutputFile::OutputFile(int fd, bool regular) : fd_(fd), regular_(regular), buffer_(fd), stream_(&buffer_) {}

OutputFile::~OutputFile() {
  // Buffered records must reach the descriptor before it is closed.
  stream_.flush();
  closeDescriptor(fd_);
}

std::error_code OutputFile::keepFirst(std::uint64_t size) {
  // A pipe or terminal cannot be cut, so writing simply carries on where it is.
  if (!regular_) return {};
  return cutAndSeekEnd(fd_, size);
}

}  // namespace drovane
