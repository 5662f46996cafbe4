/*
 * Turns the command line into WindowArguments: only the first "--batch" counts, and the argument
 * after it becomes the batch file unless it starts with "--".
 */
#include "ui/win32/window_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "ui/win32/owned_handle.h"

namespace drovane {

WindowArguments parseWindowArguments(const std::vector<std::wstring>& arguments) {
  WindowArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != L"--batch") continue;
    parsed.batch = true;
    if (i + 1 < arguments.size() && !arguments[i + 1].starts_with(L"--")) parsed.batchFile = arguments[i + 1];
    break;
  }
  return parsed;
}

WindowArguments windowArgumentsOfProcess() {
  int count = 0;
  wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
  if (split == nullptr) return {};
  const OwnedLocal owned(split);
  // The first entry is the program's name and is skipped; a count of zero gives an empty list.
  return parseWindowArguments(std::vector<std::wstring>(split + (count > 0 ? 1 : 0), split + count));
}

}  // namespace drovane
