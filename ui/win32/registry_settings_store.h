// The batch window's settings in the registry, where a Windows program keeps
// its user's settings: string values (REG_SZ) under a key of
// HKEY_CURRENT_USER, named as the store's names. A value that is missing,
// of another type or too long to be a setting reads as none, so that the
// default stands in for it (batch_settings.h).
#pragma once

#include <string>

#include "ui/batch/batch_settings.h"

namespace drovane {

// The program's own key.
inline constexpr wchar_t BatchSettingsKey[] = L"Software\\drovane\\drovane\\batch";

class RegistrySettingsStore : public SettingsStore {
 public:
  // key is under HKEY_CURRENT_USER; made on the first write.
  explicit RegistrySettingsStore(std::wstring key = BatchSettingsKey);

  std::optional<std::string> read(std::string_view name) override;
  // A value that cannot be written is left as it was: the settings still
  // hold for this run of the program.
  void write(std::string_view name, std::string_view value) override;

 private:
  std::wstring key_;
};

}  // namespace drovane
