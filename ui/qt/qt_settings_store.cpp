/*
 * Keeps each named setting as a string under the "batch" group of a native, per-user settings
 * store.
 */
#include "ui/qt/qt_settings_store.h"

namespace drovane {
namespace {

QString keyOf(std::string_view name) {
  // Names are read as Latin-1, one character per byte.
  return QStringLiteral("batch/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

// The organization and application names together choose where the settings are kept.
QtSettingsStore::QtSettingsStore() : settings_(QSettings::NativeFormat, QSettings::UserScope, "drovane", "drovane") {}

std::optional<std::string> QtSettingsStore::read(std::string_view name) {
  const QVariant value = settings_.value(keyOf(name));
  // An unset key gives nullopt, which differs from a stored empty string.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::write(std::string_view name, std::string_view value) {
  settings_.setValue(keyOf(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

}  // namespace drovane
