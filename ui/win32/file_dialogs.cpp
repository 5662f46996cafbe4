#include "ui/win32/file_dialogs.h"

#include <commdlg.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "ui/batch/batch_texts.h"
#include "ui/win32/wide_text.h"

namespace drovane {
namespace {

// The longest path the dialogs hand back: Windows' own limit for a path.
constexpr std::size_t LongestPath = 32768;

// "name\0patterns\0" for each kind, ended by one more '\0'.
std::wstring fileFilter(std::initializer_list<std::pair<std::string_view, const wchar_t*>> kinds) {
  std::wstring filter;
  for (const auto& [name, patterns] : kinds) {
    filter += wideFromGbk(name) + L" (" + patterns + L")";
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
  FileDialog dialog(owner, OpenFileCaption, fileFilter({{TextAndCsvFilesName, L"*.txt;*.csv"}, {AllFilesName, L"*.*"}}));
  dialog.fields.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&dialog.fields)) return std::nullopt;
  return dialog.chosen();
}

std::optional<std::filesystem::path> askFileToSave(HWND owner) {
  FileDialog dialog(owner, SaveCaption, fileFilter({{TextFilesName, L"*.txt"}, {CsvFilesName, L"*.csv"}}));
  dialog.fields.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  dialog.fields.lpstrDefExt = L"txt";
  if (!GetSaveFileNameW(&dialog.fields)) return std::nullopt;
  std::filesystem::path file = dialog.chosen();
  if (!file.has_extension()) file.replace_extension(dialog.fields.nFilterIndex == 2 ? L".csv" : L".txt");
  return file;
}

}  // namespace drovane
