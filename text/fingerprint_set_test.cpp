#include "text/fingerprint_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovane {
namespace {

struct Met {
  std::string text;
  bool isNew;  // what insert says of it
};

std::string link(std::size_t number) { return "http://share.test/s/" + std::to_string(number); }

// Texts met in order: what insert says of each, and what is remembered at
// the end.
TEST(FingerprintSet, RemembersEachTextMetUpToItsBound) {
  const struct {
    const char* name;
    std::size_t maxCount;
    std::vector<Met> met;
    std::size_t remembered;
  } cases[] = {
      {"distinct texts are each new", FingerprintSet::MaxCount, {{"a", true}, {"b", true}, {"ab", true}}, 3},
      {"a text met again is not new", FingerprintSet::MaxCount,
       {{link(1), true}, {link(2), true}, {link(1), false}, {link(1), false}, {link(2), false}}, 2},
      // The empty text's fingerprint is all zero, as an empty slot is.
      {"the empty text is remembered too", FingerprintSet::MaxCount,
       {{"", true}, {std::string(1, '\0'), true}, {"", false}, {std::string(1, '\0'), false}}, 2},
      {"past the bound new texts are new each time", 2,
       {{"a", true}, {"b", true}, {"c", true}, {"c", true}, {"a", false}, {"b", false}}, 2},
      {"a bound of none remembers nothing", 0, {{"a", true}, {"a", true}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FingerprintSet set(c.maxCount);
    for (const Met& met : c.met) EXPECT_EQ(set.insert(met.text), met.isNew) << met.text;
    EXPECT_EQ(set.size(), c.remembered);
    EXPECT_EQ(set.full(), c.remembered == c.maxCount);
  }
}

// A million links each met twice, the repeats far from the first: every
// first meeting is new and every second is not, however large the table
// grew, and the table stays within what its header promises.
TEST(FingerprintSet, GrowsToAMillionLinksInThirtyTwoMebibytes) {
  constexpr std::size_t Links = 1'000'000;
  FingerprintSet set;
  for (std::size_t i = 0; i < Links; ++i) ASSERT_TRUE(set.insert(link(i))) << i;
  for (std::size_t i = 0; i < Links; ++i) ASSERT_FALSE(set.insert(link(i))) << i;
  EXPECT_EQ(set.size(), Links);
  EXPECT_EQ(set.capacity() * sizeof(Fingerprint), std::size_t{32} << 20);
}

}  // namespace
}  // namespace drovane
