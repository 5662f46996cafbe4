// The kinds of file the batch window's dialogs offer, the same on every
// frontend: each dialog lists them in this order, and a name saved without an
// ending gets the ending of the kind chosen, so that what is saved can be
// opened again as what it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace drovane {

struct FileKind {
  std::string_view name;                    // GBK, as the dialog shows it
  std::span<const std::string_view> endings;  // ".txt"; none for every file
};

// Text and CSV files, then every file.
std::span<const FileKind> openFileKinds();
// Text files, then CSV files.
std::span<const FileKind> saveFileKinds();

// The name to save under: file as chosen, or, where its name has no ending,
// with the first ending of saveFileKinds()[chosen] (of the first kind when
// chosen is out of range).
std::filesystem::path savedFileName(std::filesystem::path file, std::size_t chosen);

}  // namespace drovane
