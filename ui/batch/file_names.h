// What the batch window reads off a file's name.
#pragma once

#include <filesystem>

namespace drovane {

// Whether the name ends in ".csv", in any case: such a file is read and
// written as CSV, any other as text.
bool isCsvFileName(const std::filesystem::path& file);

}  // namespace drovane
