// The registry store under a key of this test's own, deleted before and
// after each test, so that neither a user's settings nor an earlier run
// can reach it.
#include "ui/win32/registry_settings_store.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace drovane {
namespace {

constexpr wchar_t TestKey[] = L"Software\\drovane\\drovane-registry-store-test\\batch";
// TestRoot is the parent of TestKey. Deleting its whole tree removes the store's key together with
// anything left in it.
constexpr wchar_t TestRoot[] = L"Software\\drovane\\drovane-registry-store-test";

class RegistryStore : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, TestRoot); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, TestRoot); }

  // A failed ASSERT here returns only from this helper, not from the calling test.
  static void setRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, TestKey, name, type, data, size), ERROR_SUCCESS);
  }

  RegistrySettingsStore store_{TestKey};
};

TEST_F(RegistryStore, KeepsTheSettingsAsStringValuesUnderTheKey) {
  const BatchSettings changed{8, 3, 2.5, 0};
  saveBatchSettings(store_, changed);
  EXPECT_EQ(loadBatchSettings(store_), changed);
  RegistrySettingsStore later(TestKey);
  EXPECT_EQ(loadBatchSettings(later), changed) << "a new store reads what the last wrote";

  // Reads the raw value to check that the store writes text, not a number: rate comes back as the
  // REG_SZ string "2.5".
  DWORD type = 0;
  wchar_t text[16] = {};
  DWORD size = sizeof text;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, TestKey, L"rate", RRF_RT_ANY, &type, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(text, L"2.5");
}

// Nothing has been written, so the key does not exist and every read reports none.
TEST_F(RegistryStore, AMissingKeyGivesTheDefaults) {
  EXPECT_EQ(store_.read("jobs"), std::nullopt);
  EXPECT_EQ(loadBatchSettings(store_), BatchSettings());
}

// Each damaged value alone falls back; the sound ones beside it stay.
TEST_F(RegistryStore, ADamagedValueFallsBackAndLeavesTheOthers) {
  // Three values are each damaged in a different way: the wrong type, too long for the store's
  // buffer, and a string that is not a number.
  saveBatchSettings(store_, {8, 3, 2.5, 0});
  const DWORD number = 5;
  setRaw(L"jobs", REG_DWORD, &number, sizeof number);
  // 200 characters exceed the 64 that the store's buffer holds.
  const std::wstring tooLong(200, L'7');
  setRaw(L"perHost", REG_SZ, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * sizeof(wchar_t)));
  const wchar_t notANumber[] = L"\u4E94";
  setRaw(L"retries", REG_SZ, notANumber, sizeof notANumber);
  EXPECT_EQ(store_.read("jobs"), std::nullopt) << "a DWORD is not read as a string";
  EXPECT_EQ(store_.read("perHost"), std::nullopt) << "a value too long is not read";
  const BatchSettings defaults;
  // Only rate, the one value left sound, keeps its saved 2.5.
  EXPECT_EQ(loadBatchSettings(store_), (BatchSettings{defaults.jobs, defaults.perHost, 2.5, defaults.retries}));
}

}  // namespace
}  // namespace drovane
