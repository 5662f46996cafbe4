// What a kept result gives back is what its link's first conversion
// reported, each text in its place, among many others kept beside it.
#include "batch/spilled_results.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane {
namespace {

TEST(SpilledResults, GivesBackEachKeptResultWithoutItsInput) {
  const struct {
    const char* what;
    LinkReport report;
  } cases[] = {
      {"converted", {"http://share.test/s/aB3", Outcome::Converted, "http://share.test/share/link?shareid=1&uk=2", {}, 200, 1}},
      {"failed with a reason", {"http://share.test/s/x", Outcome::Failed, {}, "HTTP status 404", 404, 3}},
      {"no answer",
       {"http://share.test/s/y", Outcome::Failed, {}, "connection refused", 0, 1, false, ReasonCode::ConnectFailed,
        "share.test:80"}},
      {"the longest texts", {"", Outcome::Failed, std::string(100, 'l'), std::string(SpilledResults::LongestTexts - 100, 'r'), 503, 2}},
  };
  SpilledResults results;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(results.keep(fingerprintOf("other " + std::to_string(i)), {"", Outcome::Converted, "x", {}, 200}));
  }
  for (const auto& c : cases) ASSERT_TRUE(results.keep(fingerprintOf(c.what), c.report)) << c.what;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<LinkReport> kept = results.find(fingerprintOf(c.what));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->input, "");
    EXPECT_EQ(kept->outcome, c.report.outcome);
    EXPECT_EQ(kept->link, c.report.link);
    EXPECT_EQ(kept->reason, c.report.reason);
    EXPECT_EQ(kept->status, c.report.status);
    EXPECT_EQ(kept->code, c.report.code);
    EXPECT_EQ(kept->peer, c.report.peer);
  }
  EXPECT_FALSE(results.find(fingerprintOf("never kept")));
}

// A result kept right after a read goes at the end, and one read right
// after a write is read whole: records of many lengths, kept and found in
// turn, across the C library's buffer.
TEST(SpilledResults, KeepsAndFindsInTurn) {
  const auto linkOf = [](int i) { return "http://share.test/s/" + std::string(static_cast<std::size_t>(i % 97), 'c') +
                                         std::to_string(i); };
  SpilledResults results;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(results.keep(fingerprintOf(std::to_string(i)), {"", Outcome::Converted, linkOf(i), {}, 200}));
    if (i % 3 != 0) continue;
    const std::optional<LinkReport> earlier = results.find(fingerprintOf(std::to_string(i / 2)));
    ASSERT_TRUE(earlier) << i;
    ASSERT_EQ(earlier->link, linkOf(i / 2));
  }
  for (int i = 0; i < 3000; ++i) {
    const std::optional<LinkReport> kept = results.find(fingerprintOf(std::to_string(i)));
    ASSERT_TRUE(kept) << i;
    ASSERT_EQ(kept->link, linkOf(i));
  }
}

TEST(SpilledResults, KeepsNoResultLongerThanItsBound) {
  SpilledResults results;
  const LinkReport tooLong{"", Outcome::Failed, "l", std::string(SpilledResults::LongestTexts, 'r'), 0};
  EXPECT_FALSE(results.keep(fingerprintOf("long"), tooLong));
  EXPECT_FALSE(results.find(fingerprintOf("long")));
}

}  // namespace
}  // namespace drovane
