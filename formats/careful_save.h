// Saving a whole file the window's user chose, so that nothing already there
// is lost: what the name stands for stays what it was (a link stays a link
// to the file it names, a device stays a device, every hard link of a file
// sees the new text), the file keeps its mode and owner, and a save that
// fails leaves the old file as it was. One source file for each system:
// careful_save_posix.cpp and careful_save_windows.cpp.
//
// A regular file is written to a new file of its own in the same folder,
// flushed to the disk and renamed over the old one, so that at every moment
// the name holds either the old text or the whole new one. Anything else (a
// device, a FIFO) is written directly, and a file with several hard links
// in place, as a rename would split the names; such a write that fails may
// leave part of the new text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace drovane {

// Where a save stopped.
enum class SaveStep { None, Inspect, CreateTemporary, Write, Flush, KeepAttributes, Replace };

// Why, as the window words it; Other carries only the system's own text.
enum class SaveProblem { None, NoSpace, PermissionDenied, ReadOnlyFile, ReadOnlyFileSystem, FolderMissing, NameTooLong, Other };
inline constexpr std::size_t SaveProblemCount = 8;

struct SaveResult {
  SaveStep failedStep = SaveStep::None;
  SaveProblem problem = SaveProblem::None;
  std::error_code error;  // the system's code: errno on POSIX, GetLastError() on Windows

  bool ok() const { return problem == SaveProblem::None; }
};

// Writes contents to file by the rules above. A file that is not writable
// (read-only) is refused, not replaced. A new file is made with the mode a
// new file gets (0666 less the umask). On failure the result says which
// step failed and why; no file of this save's own is left behind.
SaveResult saveCarefully(const std::filesystem::path& file, std::string_view contents);

// A short name, unlikely to be taken, for the new file written beside a
// saved one; it fits any folder where the saved name fits. Made anew for
// each try, as the file is created only where no file has that name yet.
std::filesystem::path temporarySaveName();

}  // namespace drovane
