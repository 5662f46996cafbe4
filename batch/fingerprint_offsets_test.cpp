// The index finds every stored offset through the caller's check of the
// record, however many fingerprints share their low bits, across the
// table's growth; it is checked against a plain map of the records.
#include "batch/fingerprint_offsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace drovane {
namespace {

// Fingerprints whose low bits repeat every `distinctTags`, so that that
// many tags are shared among all of them.
Fingerprint numbered(std::uint64_t number, std::uint64_t distinctTags) {
  return {(number * 0x9E3779B97F4A7C15u << 24) | (number % distinctTags), number};
}

TEST(FingerprintOffsets, FindsEachStoredOffsetAndNoOther) {
  const struct {
    const char* what;
    std::uint64_t count;
    std::uint64_t distinctTags;
  } cases[] = {
      {"none", 0, 1},
      {"tags all different", 50'000, 1u << 24},
      {"a few tags shared by many", 5'000, 7},
      {"one tag for all", 2'000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FingerprintOffsets index;
    std::map<std::uint64_t, Fingerprint> records;  // by offset, as the file would hold them
    for (std::uint64_t i = 0; i < c.count; ++i) {
      const std::uint64_t offset = i * 40;
      ASSERT_TRUE(index.insert(numbered(i, c.distinctTags), offset));
      records[offset] = numbered(i, c.distinctTags);
    }
    EXPECT_EQ(index.size(), c.count);
    for (std::uint64_t i = 0; i < c.count + 100; ++i) {
      const Fingerprint sought = numbered(i, c.distinctTags);
      const auto isRecordOf = [&](std::uint64_t offset) { return records.at(offset) == sought; };
      const std::optional<std::uint64_t> found = index.find(sought, isRecordOf);
      if (i < c.count) {
        ASSERT_EQ(found, i * 40) << i;
      } else {
        ASSERT_EQ(found, std::nullopt) << i;
      }
    }
  }
}

TEST(FingerprintOffsets, RefusesAnOffsetPastItsLimit) {
  FingerprintOffsets index;
  EXPECT_FALSE(index.insert({1, 1}, FingerprintOffsets::OffsetLimit));
  EXPECT_TRUE(index.insert({1, 1}, FingerprintOffsets::OffsetLimit - 2));
  EXPECT_EQ(index.find({1, 1}, [](std::uint64_t) { return true; }), FingerprintOffsets::OffsetLimit - 2);
}

}  // namespace
}  // namespace drovane
