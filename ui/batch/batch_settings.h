// How politely a batch window's run fetches, kept between runs. The only
// state the program keeps: each frontend stores the values where its
// platform keeps a user's settings, behind SettingsStore.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/politeness.h"

namespace drovane {

// The defaults are what a public service should see from one user: a few
// fetches at once, two to a host, one a second to a host, and a few retries
// for what passes.
struct BatchSettings {
  int jobs = 4;         // fetches at once
  int perHost = 2;      // fetches at once to one host
  double rate = 1.0;    // fetch starts a second to one host; 0 for no bound
  int retries = 3;      // attempts after the first for a passing failure

  bool operator==(const BatchSettings&) const = default;
};

// The bounds a window offers and a stored value must keep.
struct SettingRange {
  double lowest;
  double highest;
};
inline constexpr SettingRange JobsRange{1, 64};
inline constexpr SettingRange PerHostRange{1, 64};
// A rate of 0 sets no bound: for a run against one's own server.
inline constexpr SettingRange RateRange{0, 100};
inline constexpr SettingRange RetriesRange{0, 10};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value stored under name; nothing when there is none.
  virtual std::optional<std::string> read(std::string_view name) = 0;
  virtual void write(std::string_view name, std::string_view value) = 0;
};

// The stored settings; each value that is missing, unreadable or out of its
// range is the default instead.
BatchSettings loadBatchSettings(SettingsStore& store);

// Stores every value, each brought within its range first.
void saveBatchSettings(SettingsStore& store, const BatchSettings& settings);

// The settings with each value brought within its range.
BatchSettings withinRanges(BatchSettings settings);

// The politeness a run with these settings keeps to each host.
Politeness politenessOf(const BatchSettings& settings);

}  // namespace drovane
