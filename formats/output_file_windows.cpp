#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "formats/output_file.h"
#include "formats/output_file_system.h"

namespace drovane {
namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The lock covers one byte far past any real end of file: Windows locks are
// binding on every handle, and a lock over the data would keep this run's
// own resume check from reading it.
constexpr DWORD LockedByteHigh = 0x7FFFFFFF;

}  // namespace

std::optional<FileIdentity> regularFileIdentity(int fd) {
  const HANDLE handle = handleOf(fd);
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &information)) {
    return std::nullopt;
  }
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

int openForWriting(const std::filesystem::path& path, std::error_code& error) {
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) error.assign(errno, std::generic_category());
  return fd;
}

LockResult lockForWriting(int fd) {
  OVERLAPPED where{};
  where.OffsetHigh = LockedByteHigh;
  if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    return LockResult::Locked;
  }
  return GetLastError() == ERROR_LOCK_VIOLATION ? LockResult::HeldElsewhere : LockResult::NotSupported;
}

std::error_code cutAndSeekEnd(int fd, std::uint64_t size) {
  if (const errno_t failure = _chsize_s(fd, static_cast<long long>(size)); failure != 0) {
    return {failure, std::generic_category()};
  }
  if (_lseeki64(fd, 0, SEEK_END) < 0) return {errno, std::generic_category()};
  return {};
}

void closeDescriptor(int fd) { _close(fd); }

}  // namespace drovane
