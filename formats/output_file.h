// The -o file of a run, held for the whole run. It is opened without being
// cut, so that nothing in it is lost before these checks pass: a file that
// another run is writing (each run holds an exclusive lock on its file
// until it ends, however it ends) and a file that is this run's own input
// are refused, and so is anything but a regular file when the run is to be
// taken up again. Writes go through a CheckedOutputBuffer, so that a full
// disk is reported in the system's own words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "formats/checked_output.h"

namespace drovane {

// Which file an open descriptor stands for, the same through every name
// (symbolic or hard link) it has.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file open on fd (such as standard input's),
// or nothing when fd is a terminal, a pipe, a device or not open.
std::optional<FileIdentity> regularFileIdentity(int fd);

enum class OutputRefusal { None, CannotOpen, InUse, IsInput, NotRegular };

class OutputFile {
 public:
  struct Opening {
    std::unique_ptr<OutputFile> file;  // nothing when refused
    OutputRefusal refusal = OutputRefusal::None;
    std::string error;  // what went wrong, in words that follow the file's name
  };

  // Opens path for writing, creating it when missing, and takes its lock.
  // With mustBeRegular (a resumed run) anything but a regular file is
  // refused before it is opened, so that a FIFO cannot hold the run up.
  // input is the identity of the file the run reads, if it reads one.
  static Opening open(const std::filesystem::path& path, bool mustBeRegular, std::optional<FileIdentity> input);

  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Keeps the first size bytes of a regular file, drops the rest, and
  // writes after them from now on; leaves any other file as it is.
  std::error_code keepFirst(std::uint64_t size);

  std::ostream& stream() { return stream_; }

 private:
  OutputFile(int fd, bool regular);

  int fd_;
  bool regular_;
  DescriptorOutputBuffer buffer_;
  std::ostream stream_;
};

}  // namespace drovane
