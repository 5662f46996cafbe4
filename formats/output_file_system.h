// What OutputFile needs of the operating system, one source file for each:
// output_file_posix.cpp and output_file_windows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace drovane {

// A descriptor open for writing (created when missing, never cut), or -1
// with the reason in error.
int openForWriting(const std::filesystem::path& path, std::error_code& error);

enum class LockResult { Locked, HeldElsewhere, NotSupported };

// Takes an exclusive lock that lasts as long as fd is open, without waiting.
// A file that cannot be locked at all (some devices, some network file
// systems) is written unlocked rather than refused.
LockResult lockForWriting(int fd);

// Cuts the file to size bytes and moves to its end.
std::error_code cutAndSeekEnd(int fd, std::uint64_t size);

void closeDescriptor(int fd);

}  // namespace drovane
