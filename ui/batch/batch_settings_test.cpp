// The politeness settings a batch window keeps: what a store hands back is
// trusted only as far as it is a whole number within its range.
#include "ui/batch/batch_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/ui/memory_settings_store.h"

namespace drovane {
namespace {

using MapStore = testing::MemorySettingsStore;

TEST(BatchSettings, AnEmptyStoreGivesTheDefaults) {
  MapStore store;
  // The braces give jobs, perHost, rate and retries in BatchSettings' field order.
  EXPECT_EQ(loadBatchSettings(store), (BatchSettings{4, 2, 1.0, 3}));
}

TEST(BatchSettings, StoredValuesWithinRangeAreKept) {
  MapStore store;
  // perHost 1 and retries 0 sit on their ranges' lowest ends and are still kept.
  store.values = {{"jobs", "32"}, {"perHost", "1"}, {"rate", "0.5"}, {"retries", "0"}};
  EXPECT_EQ(loadBatchSettings(store), (BatchSettings{32, 1, 0.5, 0}));
}

struct DamagedValue {
  const char* name;
  const char* text;
};

class BatchSettingsDamage : public ::testing::TestWithParam<DamagedValue> {};

// Each damaged value falls back to its default alone; the others stay.
TEST_P(BatchSettingsDamage, FallsBackToTheDefault) {
  MapStore store;
  // Values unlike the defaults, so a fallback shows as the default and a kept value as these.
  store.values = {{"jobs", "8"}, {"perHost", "3"}, {"rate", "2"}, {"retries", "5"}};
  // Replaces only the parameter's entry; the other three stay valid.
  store.values[GetParam().name] = GetParam().text;
  const BatchSettings loaded = loadBatchSettings(store);
  const BatchSettings defaults;
  const std::string name = GetParam().name;
  EXPECT_EQ(loaded.jobs, name == "jobs" ? defaults.jobs : 8);
  EXPECT_EQ(loaded.perHost, name == "perHost" ? defaults.perHost : 3);
  EXPECT_EQ(loaded.rate, name == "rate" ? defaults.rate : 2.0);
  EXPECT_EQ(loaded.retries, name == "retries" ? defaults.retries : 5);
}

// The cases cover empty, non-numeric, trailing and leading junk, values past each range, int
// overflow, nan and inf for the rate, and a fraction for an int.
INSTANTIATE_TEST_SUITE_P(Values, BatchSettingsDamage,
                         ::testing::Values(DamagedValue{"jobs", ""}, DamagedValue{"jobs", "four"},
                                           DamagedValue{"jobs", "4x"}, DamagedValue{"jobs", " 4"},
                                           DamagedValue{"jobs", "0"}, DamagedValue{"jobs", "65"},
                                           DamagedValue{"jobs", "99999999999999999999"},
                                           DamagedValue{"perHost", "-1"}, DamagedValue{"rate", "nan"},
                                           DamagedValue{"rate", "inf"}, DamagedValue{"rate", "-1"},
                                           DamagedValue{"rate", "1e3"}, DamagedValue{"retries", "11"},
                                           DamagedValue{"retries", "2.5"}));

TEST(BatchSettings, ARateOfZeroSetsNoBound) {
  EXPECT_EQ(politenessOf({4, 2, 0, 3}).rate, std::nullopt);
  EXPECT_EQ(politenessOf({4, 2, 0.5, 3}).rate, 0.5);
  EXPECT_EQ(politenessOf({4, 2, 0.5, 3}).perHost, 2);
}

TEST(BatchSettings, SavedSettingsLoadBackWithinTheirRanges) {
  MapStore store;
  saveBatchSettings(store, {16, 4, 0.25, 2});
  EXPECT_EQ(loadBatchSettings(store), (BatchSettings{16, 4, 0.25, 2}));
  // Saving clamps 1000 to 64, 0 to 1, 1e9 to 100 and -3 to 0, so these load back as stored with no
  // fallback.
  saveBatchSettings(store, {1000, 0, 1e9, -3});
  EXPECT_EQ(loadBatchSettings(store), (BatchSettings{64, 1, 100, 0}));
  // A negative rate clamps to 0 on save and loads back as 0, the no-bound rate, not the default 1.
  saveBatchSettings(store, {4, 2, -1, 3});
  EXPECT_EQ(loadBatchSettings(store).rate, 0);
}

}  // namespace
}  // namespace drovane
