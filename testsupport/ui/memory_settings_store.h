// A SettingsStore that keeps its values in memory, for tests to fill with
// whatever a damaged store might hold.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ui/batch/batch_settings.h"

namespace drovane::testing {

class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> read(std::string_view name) override {
    const auto found = values.find(std::string(name));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void write(std::string_view name, std::string_view value) override { values[std::string(name)] = value; }

  std::map<std::string, std::string> values;
};

}  // namespace drovane::testing
