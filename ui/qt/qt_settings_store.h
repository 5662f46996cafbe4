// The batch window's settings kept by QSettings, under the group "batch" of
// the program's settings (on Linux, ~/.config/drovane/drovane.conf).
#pragma once

#include <QSettings>

#include "ui/batch/batch_settings.h"

namespace drovane {

class QtSettingsStore : public SettingsStore {
 public:
  QtSettingsStore();

  std::optional<std::string> read(std::string_view name) override;
  void write(std::string_view name, std::string_view value) override;

 private:
  QSettings settings_;
};

}  // namespace drovane
