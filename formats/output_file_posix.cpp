/*
 * Carries out the output file's system calls on POSIX. Identity comes from the device and inode
 * numbers. Opening is retried while a signal interrupts it. The lock is a non-blocking flock, and
 * keeping data means truncating and then seeking to the end.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "formats/output_file.h"
#include "formats/output_file_system.h"

namespace drovane {

std::optional<FileIdentity> regularFileIdentity(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

int openForWriting(const std::filesystem::path& path, std::error_code& error) {
  int fd = -1;
  do {
    // There is no O_TRUNC, so the content survives until keepFirst. O_CLOEXEC keeps child
    // processes from inheriting the descriptor.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error.assign(errno, std::generic_category());
  return fd;
}

LockResult lockForWriting(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Locked;
  // EWOULDBLOCK means another descriptor holds the lock; any other error lets the file be written
  // unlocked.
  return errno == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::NotSupported;
}

std::error_code cutAndSeekEnd(int fd, std::uint64_t size) {
  // The offset is still 0 after opening, so without the seek new records would overwrite the file
  // from its start.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0 || lseek(fd, 0, SEEK_END) < 0) {
    return {errno, std::generic_category()};
  }
  return {};
}

void closeDescriptor(int fd) { ::close(fd); }

}  // namespace drovane
