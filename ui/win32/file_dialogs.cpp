#include "ui/win32/file_dialogs.h"

#include <commdlg.h>

#include <span>
#include <string>
#include <string_view>

#include "ui/batch/batch_texts.h"
#include "ui/batch/file_kinds.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// The longest path the dialogs hand back: Windows' own limit for a path.
constexpr std::size_t LongestPath = 32768;

// "*.txt;*.csv", or "*.*" for every file.
std::wstring patternsOf(const FileKind& kind) {
  std::wstring patterns;
  for (std::string_view ending : kind.endings) {
    if (!patterns.empty()) patterns += L';';
    patterns += L'*' + std::wstring(ending.begin(), ending.end());
  }
  return patterns.empty() ? L"*.*" : patterns;
}

// "name (patterns)\0patterns\0" for each kind, in the kinds' order, ended by
// one more '\0'.
std::wstring fileFilter(std::span<const FileKind> kinds) {
  std::wstring filter;
  for (const FileKind& kind : kinds) {
    const std::wstring patterns = patternsOf(kind);
    filter += wideFromGbk(kind.name) + L" (" + patterns + L")";
    filter += L'\0';
    filter += patterns;
    filter += L'\0';
  }
  return filter;
}

struct FileDialog {
  std::wstring title;
  std::wstring filter;
  std::wstring file = std::wstring(LongestPath, L'\0');
  OPENFILENAMEW fields{};

  FileDialog(HWND owner, std::string_view caption, std::wstring kinds)
      : title(wideFromGbk(caption)), filter(std::move(kinds)) {
    fields.lStructSize = sizeof fields;
    fields.hwndOwner = owner;
    fields.lpstrFilter = filter.c_str();
    fields.nFilterIndex = 1;
    fields.lpstrFile = file.data();
    fields.nMaxFile = static_cast<DWORD>(file.size());
    fields.lpstrTitle = title.c_str();
  }

  std::filesystem::path chosen() const { return std::filesystem::path(file.c_str()); }
};

}  // namespace

std::optional<std::filesystem::path> askFileToOpen(HWND owner) {
  FileDialog dialog(owner, OpenFileCaption, fileFilter(openFileKinds()));
  dialog.fields.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&dialog.fields)) return std::nullopt;
  return dialog.chosen();
}

std::optional<std::filesystem::path> askFileToSave(HWND owner) {
  FileDialog dialog(owner, SaveCaption, fileFilter(saveFileKinds()));
  dialog.fields.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // With a default ending the dialog adds the chosen kind's ending to a name
  // typed without one before it asks whether to replace a file of that name.
  dialog.fields.lpstrDefExt = L"txt";
  if (!GetSaveFileNameW(&dialog.fields)) return std::nullopt;
  // The filter's index counts from 1.
  return savedFileName(dialog.chosen(), dialog.fields.nFilterIndex - 1);
}

}  // namespace drovane
