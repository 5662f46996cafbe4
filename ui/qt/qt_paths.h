// File names between Qt and the program's paths: a QString names a file by
// its Unicode text, which the program's paths hold as UTF-8 bytes, as the
// window's file dialogs give them.
#pragma once

#include <QString>
#include <filesystem>

namespace drovane {

inline std::filesystem::path pathOf(const QString& file) { return file.toStdString(); }
inline QString fromPath(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

}  // namespace drovane
