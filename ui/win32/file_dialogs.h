// The system's dialogs for the batch window's files: one to open a text or
// CSV file, one to save the results as TXT or CSV. Each gives the file
// chosen, or nothing when the user cancelled.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

namespace drovane {

std::optional<std::filesystem::path> askFileToOpen(HWND owner);
// The file's ending follows the kind chosen when the name has none.
std::optional<std::filesystem::path> askFileToSave(HWND owner);

}  // namespace drovane
