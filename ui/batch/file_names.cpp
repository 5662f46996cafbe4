#include "ui/batch/file_names.h"

#include <algorithm>

namespace drovane {

// Compared in the path's own characters (UTF-16 on Windows), which no
// name can fail to convert from.
bool isCsvFileName(const std::filesystem::path& file) {
  const auto ending = file.extension().native();
  using Char = std::filesystem::path::value_type;
  constexpr Char Csv[] = {'.', 'c', 's', 'v'};
  return ending.size() == 4 && std::equal(ending.begin(), ending.end(), Csv, [](Char a, Char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<Char>(a - 'A' + 'a') : a) == b;
         });
}

}  // namespace drovane
