// What the main window hands on to the batch window as it opens it: nothing
// (Ctrl+B), a file to read links from (a drop of files: the first), or text
// with links in it (a drop of text, UTF-8). Each frontend makes it from its
// own drop data and opens the batch window with it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace drovane {

struct BatchOpening {
  std::optional<std::filesystem::path> file;  // taken before text when both are given
  std::string text;

  bool operator==(const BatchOpening&) const = default;
};

}  // namespace drovane
