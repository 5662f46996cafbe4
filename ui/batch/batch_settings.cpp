/*
 * Loads, clamps and stores the batch window's four settings through a SettingsStore under fixed
 * names. Loading parses each value strictly and falls back to that value's own default when it is
 * missing, malformed or out of range. Saving clamps first, so what it writes loads back as
 * written.
 */
#include "ui/batch/batch_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace drovane {
namespace {

constexpr std::string_view JobsName = "jobs";
constexpr std::string_view PerHostName = "perHost";
constexpr std::string_view RateName = "rate";
constexpr std::string_view RetriesName = "retries";

// Rejects nan and infinities before the bounds are compared.
bool inRange(double value, SettingRange range) {
  return std::isfinite(value) && value >= range.lowest && value <= range.highest;
}

// The whole text must be the number: "4x" or " 4" is damage, not a 4.
template <typename Number>
std::optional<Number> parsed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  Number value{};
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // from_chars also fails on a value too big for Number, such as twenty nines for an int. "2.5"
  // read as an int stops at the dot and fails the end check.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

template <typename Number>
Number loaded(SettingsStore& store, std::string_view name, SettingRange range, Number fallback) {
  const std::optional<Number> value = parsed<Number>(store.read(name));
  return value && inRange(static_cast<double>(*value), range) ? *value : fallback;
}

int clamped(int value, SettingRange range) {
  return std::clamp(value, static_cast<int>(range.lowest), static_cast<int>(range.highest));
}

std::string rateText(double rate) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rate);
  // to_chars gives the shortest text that reads back as the same double, so 0.25 is written as
  // "0.25"; "1" is only for a buffer too small.
  return error == std::errc() ? std::string(buffer, end) : std::string("1");
}

}  // namespace

BatchSettings loadBatchSettings(SettingsStore& store) {
  const BatchSettings defaults;
  return {loaded(store, JobsName, JobsRange, defaults.jobs), loaded(store, PerHostName, PerHostRange, defaults.perHost),
          loaded(store, RateName, RateRange, defaults.rate), loaded(store, RetriesName, RetriesRange, defaults.retries)};
}

BatchSettings withinRanges(BatchSettings settings) {
  settings.jobs = clamped(settings.jobs, JobsRange);
  settings.perHost = clamped(settings.perHost, PerHostRange);
  // std::clamp would pass NaN through unchanged, so NaN becomes the default rate; infinities clamp
  // to the bounds.
  settings.rate = std::isnan(settings.rate) ? BatchSettings().rate
                                            : std::clamp(settings.rate, RateRange.lowest, RateRange.highest);
  settings.retries = clamped(settings.retries, RetriesRange);
  return settings;
}

Politeness politenessOf(const BatchSettings& settings) {
  // A rate of 0 gives no rate bound; perHost passes unchanged.
  return {settings.perHost, settings.rate > 0 ? std::optional(settings.rate) : std::nullopt};
}

void saveBatchSettings(SettingsStore& store, const BatchSettings& settings) {
  const BatchSettings kept = withinRanges(settings);
  store.write(JobsName, std::to_string(kept.jobs));
  store.write(PerHostName, std::to_string(kept.perHost));
  store.write(RateName, rateText(kept.rate));
  store.write(RetriesName, std::to_string(kept.retries));
}

}  // namespace drovane
