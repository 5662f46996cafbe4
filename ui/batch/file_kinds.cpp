/*
 * Holds the dialogs' file kinds as static arrays handed out as spans, and adds the chosen kind's
 * ending to a save name that has none.
 */
#include "ui/batch/file_kinds.h"

#include <array>

#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

constexpr std::array<std::string_view, 2> TextAndCsvEndings{".txt", ".csv"};
constexpr std::array<std::string_view, 1> TextEndings{".txt"};
constexpr std::array<std::string_view, 1> CsvEndings{".csv"};

}  // namespace

std::span<const FileKind> openFileKinds() {
  static const std::array<FileKind, 2> kinds{FileKind{TextAndCsvFilesName, TextAndCsvEndings}, FileKind{AllFilesName, {}}};
  return kinds;
}

std::span<const FileKind> saveFileKinds() {
  static const std::array<FileKind, 2> kinds{FileKind{TextFilesName, TextEndings}, FileKind{CsvFilesName, CsvEndings}};
  return kinds;
}

std::filesystem::path savedFileName(std::filesystem::path file, std::size_t chosen) {
  // std::filesystem sees no extension in a leading-dot name such as .hidden, so it gets .txt. A
  // path whose file name is empty is returned unchanged.
  if (file.has_extension() || file.filename().empty()) return file;
  const std::span<const FileKind> kinds = saveFileKinds();
  // An out-of-range choice such as 7 falls back to the first kind, .txt.
  const FileKind& kind = kinds[chosen < kinds.size() ? chosen : 0];
  return file += kind.endings.front();
}

}  // namespace drovane
