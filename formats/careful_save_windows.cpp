#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "formats/careful_save.h"

namespace drovane {
namespace {

// Names tried for the temporary file before the save gives up on the folder.
constexpr int MostNamesTried = 100;
// WriteFile takes a DWORD's worth at most.
constexpr std::size_t LargestWrite = std::size_t{1} << 30;
// Windows' own limit for a path, in UTF-16 units.
constexpr DWORD LongestPath = 32768;

SaveProblem problemOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SaveProblem::NoSpace;
    case ERROR_ACCESS_DENIED: return SaveProblem::PermissionDenied;
    case ERROR_WRITE_PROTECT: return SaveProblem::ReadOnlyFileSystem;
    case ERROR_PATH_NOT_FOUND: return SaveProblem::FolderMissing;
    case ERROR_FILENAME_EXCED_RANGE: return SaveProblem::NameTooLong;
    default: return SaveProblem::Other;
  }
}

SaveResult failed(SaveStep step, DWORD error) {
  return {step, problemOf(error), {static_cast<int>(error), std::system_category()}};
}

SaveResult failedNow(SaveStep step) { return failed(step, GetLastError()); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes it now, where a late write error shows.
  bool close() { return !valid() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

 private:
  HANDLE handle_;
};

// The full path with the \\?\ prefix, which lifts the limit of 260
// characters on the whole path, so that a long name in a deep folder still
// saves. Under that prefix Windows takes the path as it is, so it is first
// made what Windows would have made of it: "/" as "\\", no "." or "..". A
// path given in that form already, or a device's (\\.\), stays as it is.
std::wstring extendedPath(const std::filesystem::path& file) {
  const std::wstring& given = file.native();
  if (given.starts_with(L"\\\\?\\") || given.starts_with(L"\\\\.\\")) return given;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  const std::wstring full = (error ? file : absolute).lexically_normal().make_preferred().native();
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The path of the file a symbolic link names; the link's own when it cannot
// be told.
std::wstring finalPathOf(HANDLE file, const std::wstring& path) {
  std::wstring final(LongestPath, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(file, final.data(), LongestPath, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= LongestPath) return path;
  final.resize(length);
  return final;
}

bool writeWhole(HANDLE file, std::string_view contents) {
  while (!contents.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(contents.size(), LargestWrite));
    if (!WriteFile(file, contents.data(), chunk, &written, nullptr)) return false;
    contents.remove_prefix(written);
  }
  return true;
}

HANDLE openForWriting(const std::wstring& path, DWORD disposition) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file of this save's own beside the saved one, deleted again unless it
// took the saved one's place.
class TemporaryFile {
 public:
  // Created under a name no file had.
  static std::optional<TemporaryFile> createIn(const std::wstring& folder, DWORD& error) {
    for (int tried = 0; tried < MostNamesTried; ++tried) {
      std::wstring path = folder + L'\\' + temporarySaveName().native();
      const HANDLE handle = openForWriting(path, CREATE_NEW);
      if (handle != INVALID_HANDLE_VALUE) return std::optional<TemporaryFile>(std::in_place, std::move(path), handle);
      error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return std::nullopt;
  }

  TemporaryFile(std::wstring path, HANDLE handle) : path_(std::move(path)), handle_(handle) {}
  ~TemporaryFile() {
    handle_.close();
    if (!placed_) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  Handle& handle() { return handle_; }

  // ReplaceFileW gives the new file the old one's attributes and access
  // rules; a new file is moved into place, never over one made meanwhile.
  bool takePlaceOf(const std::wstring& file, bool existing) {
    placed_ = existing ? ReplaceFileW(file.c_str(), path_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                      nullptr)
                       : MoveFileExW(path_.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH);
    return placed_;
  }

 private:
  std::wstring path_;
  Handle handle_;
  bool placed_ = false;
};

SaveResult replaceThroughTemporary(const std::wstring& file, std::string_view contents, bool existing) {
  DWORD error = ERROR_SUCCESS;
  std::optional<TemporaryFile> temporary = TemporaryFile::createIn(folderOf(file), error);
  if (!temporary) return failed(SaveStep::CreateTemporary, error);
  Handle& handle = temporary->handle();
  if (!writeWhole(handle.get(), contents)) return failedNow(SaveStep::Write);
  if (!FlushFileBuffers(handle.get()) || !handle.close()) return failedNow(SaveStep::Flush);
  if (!temporary->takePlaceOf(file, existing)) return failedNow(SaveStep::Replace);
  return {};
}

// Devices and pipes take the text as it comes (and are not flushed); a file
// with several hard links is cut and written in place, and flushed.
SaveResult writeInPlace(const std::wstring& file, std::string_view contents, bool regular) {
  Handle handle(openForWriting(file, regular ? TRUNCATE_EXISTING : OPEN_EXISTING));
  if (!handle.valid() || !writeWhole(handle.get(), contents)) return failedNow(SaveStep::Write);
  if ((regular && !FlushFileBuffers(handle.get())) || !handle.close()) return failedNow(SaveStep::Flush);
  return {};
}

}  // namespace

SaveResult saveCarefully(const std::filesystem::path& file, std::string_view contents) {
  const std::wstring path = extendedPath(file);
  Handle existing(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!existing.valid()) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return failedNow(SaveStep::Inspect);
    return replaceThroughTemporary(path, contents, false);
  }
  if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
    existing.close();
    return writeInPlace(path, contents, false);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(existing.get(), &information)) return failedNow(SaveStep::Inspect);
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return failed(SaveStep::Inspect, ERROR_ACCESS_DENIED);
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return {SaveStep::Inspect, SaveProblem::ReadOnlyFile, {ERROR_ACCESS_DENIED, std::system_category()}};
  }
  // The handle followed any symbolic link; the link's own attributes tell.
  const DWORD linkAttributes = GetFileAttributesW(path.c_str());
  const bool link = linkAttributes != INVALID_FILE_ATTRIBUTES && (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const std::wstring target = link ? finalPathOf(existing.get(), path) : path;
  existing.close();
  if (information.nNumberOfLinks > 1) return writeInPlace(target, contents, true);
  return replaceThroughTemporary(target, contents, true);
}

}  // namespace drovane
