// What drovane.exe is asked to do by its command line: open the main
// window, or the batch window alone, with the links of a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drovane {

struct WindowArguments {
  bool batch = false;
  std::optional<std::filesystem::path> batchFile;

  bool operator==(const WindowArguments&) const = default;
};

// From the arguments after the program's name: "--batch [FILE]". Anything
// else is ignored, as a shortcut or the shell may pass arguments of its own.
WindowArguments parseWindowArguments(const std::vector<std::wstring>& arguments);

// From the process's command line, split as Windows splits it.
WindowArguments windowArgumentsOfProcess();

}  // namespace drovane
