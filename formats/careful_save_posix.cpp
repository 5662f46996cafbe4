#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <utility>

#include "formats/careful_save.h"
#include "formats/checked_output.h"

namespace drovane {
namespace {

// As many links as the kernel itself follows before it gives up (ELOOP).
constexpr int MostLinksFollowed = 40;
// Names tried for the temporary file before the save gives up on the folder.
constexpr int MostNamesTried = 100;

SaveProblem problemOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveProblem::NoSpace;
    case EACCES:
    case EPERM: return SaveProblem::PermissionDenied;
    case EROFS: return SaveProblem::ReadOnlyFileSystem;
    case ENOENT:
    case ENOTDIR: return SaveProblem::FolderMissing;
    case ENAMETOOLONG: return SaveProblem::NameTooLong;
    default: return SaveProblem::Other;
  }
}

SaveResult failed(SaveStep step, int error) { return {step, problemOf(error), {error, std::generic_category()}}; }
SaveResult failed(SaveStep step, const std::error_code& error) { return failed(step, error.value()); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes it now, where a late write error of the file system shows.
  int close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

int openRetried(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::error_code writeWhole(int fd, std::string_view contents) {
  DescriptorOutputBuffer buffer(fd);
  std::ostream out(&buffer);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return writeFailure(out);
}

// The file the name finally stands for, through any symbolic links; one
// that names no file yet is followed too, so that a new file is made where
// it points and the link stays.
std::filesystem::path followedLinks(const std::filesystem::path& file, std::error_code& error) {
  std::filesystem::path current = file;
  for (int followed = 0; followed < MostLinksFollowed; ++followed) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) error.assign(errno, std::generic_category());
      return current;
    }
    if (!S_ISLNK(status.st_mode)) return current;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) return current;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  error.assign(ELOOP, std::generic_category());
  return current;
}

// A file of this save's own beside the saved one, removed again unless it
// took the saved one's place.
class TemporaryFile {
 public:
  // Created with mode (less the umask), under a name no file had.
  static std::optional<TemporaryFile> createIn(const std::filesystem::path& folder, mode_t mode, int& error) {
    for (int tried = 0; tried < MostNamesTried; ++tried) {
      std::filesystem::path path = folder / temporarySaveName();
      const int fd = openRetried(path, O_WRONLY | O_CREAT | O_EXCL, mode);
      if (fd >= 0) return std::optional<TemporaryFile>(std::in_place, std::move(path), fd);
      if (errno != EEXIST) break;
    }
    error = errno;
    return std::nullopt;
  }

  TemporaryFile(std::filesystem::path path, int fd) : path_(std::move(path)), descriptor_(fd) {}
  ~TemporaryFile() {
    if (!placed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  Descriptor& descriptor() { return descriptor_; }
  bool renameOver(const std::filesystem::path& file) { return placed_ = ::rename(path_.c_str(), file.c_str()) == 0; }

 private:
  std::filesystem::path path_;
  Descriptor descriptor_;
  bool placed_ = false;
};

// The old file's owner where this user may give it (root may; anyone may
// pass a file to a group of their own), else the saver's.
void keepOwner(int fd, const struct stat& old) {
  if (old.st_uid == geteuid() && old.st_gid == getegid()) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// A rename is lasting once the folder that holds the name is on the disk.
// The new file is in place by now whatever this gives: a folder that cannot
// be flushed (some file systems refuse) does not make the save a failure.
void flushFolder(const std::filesystem::path& folder) {
  Descriptor descriptor(openRetried(folder, O_RDONLY | O_DIRECTORY));
  if (descriptor.valid()) (void)fsync(descriptor.get());
}

// old is the file being replaced, nothing for a new one.
SaveResult replaceThroughTemporary(const std::filesystem::path& file, std::string_view contents,
                                   const std::optional<struct stat>& old) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  int error = 0;
  std::optional<TemporaryFile> temporary = TemporaryFile::createIn(folder, old ? 0600 : 0666, error);
  if (!temporary) return failed(SaveStep::CreateTemporary, error);
  Descriptor& descriptor = temporary->descriptor();
  if (const std::error_code written = writeWhole(descriptor.get(), contents)) return failed(SaveStep::Write, written);
  if (old) {
    keepOwner(descriptor.get(), *old);
    if (fchmod(descriptor.get(), old->st_mode & 07777) != 0) return failed(SaveStep::KeepAttributes, errno);
  }
  if (fsync(descriptor.get()) != 0 || descriptor.close() != 0) return failed(SaveStep::Flush, errno);
  if (!temporary->renameOver(file)) return failed(SaveStep::Replace, errno);
  flushFolder(folder);
  return {};
}

// Devices and FIFOs take the text as it comes (and are not flushed, which
// most of them refuse); a file with several hard links is cut and written
// in place, and flushed.
SaveResult writeInPlace(const std::filesystem::path& file, std::string_view contents, bool regular) {
  Descriptor descriptor(openRetried(file, O_WRONLY | O_NOCTTY | (regular ? O_TRUNC : 0)));
  if (!descriptor.valid()) return failed(SaveStep::Write, errno);
  if (const std::error_code written = writeWhole(descriptor.get(), contents)) return failed(SaveStep::Write, written);
  if ((regular && fsync(descriptor.get()) != 0) || descriptor.close() != 0) return failed(SaveStep::Flush, errno);
  return {};
}

}  // namespace

SaveResult saveCarefully(const std::filesystem::path& file, std::string_view contents) {
  std::error_code error;
  const std::filesystem::path target = followedLinks(file, error);
  if (error) return failed(SaveStep::Inspect, error);
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) {
    if (errno != ENOENT) return failed(SaveStep::Inspect, errno);
    return replaceThroughTemporary(target, contents, std::nullopt);
  }
  if (S_ISDIR(status.st_mode)) return failed(SaveStep::Inspect, EISDIR);
  if (!S_ISREG(status.st_mode)) return writeInPlace(target, contents, false);
  // A file its owner made read-only is refused, as a write to it would be,
  // where a rename would quietly replace it.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno != EACCES) return failed(SaveStep::Inspect, errno);
    return {SaveStep::Inspect, SaveProblem::ReadOnlyFile, {EACCES, std::generic_category()}};
  }
  if (status.st_nlink > 1) return writeInPlace(target, contents, true);
  return replaceThroughTemporary(target, contents, status);
}

}  // namespace drovane
