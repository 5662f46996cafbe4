// What a remembered link gives back is what its first occurrence reported,
// each text in its place, however the texts sit together.
#include "batch/remembered_link.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane {
namespace {

// One row: the link remembered and the report its first occurrence gave.
struct KeptCase {
  const char* name;
  std::string link;
  LinkReport report;
};

// Sets the code and peer after the brace list, which fills only the fields before them.
LinkReport withCode(LinkReport report, ReasonCode code, std::string peer = {}) {
  report.code = code;
  report.peer = std::move(peer);
  return report;
}

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class Kept : public ::testing::TestWithParam<KeptCase> {};

// settled() is checked before and after settle. The input must come back empty, since the kept
// report holds none.
TEST_P(Kept, IsTheFirstReportWithoutItsInput) {
  const KeptCase& c = GetParam();
  RememberedLink remembered(c.link);
  EXPECT_FALSE(remembered.settled());
  remembered.settle(c.report);
  const LinkReport kept = remembered.report();
  EXPECT_TRUE(remembered.settled());
  EXPECT_EQ(remembered.link(), c.link);
  EXPECT_EQ(kept.outcome, c.report.outcome);
  EXPECT_EQ(kept.link, c.report.link);
  EXPECT_EQ(kept.reason, c.report.reason);
  EXPECT_EQ(kept.status, c.report.status);
  EXPECT_EQ(kept.code, c.report.code);
  EXPECT_EQ(kept.peer, c.report.peer);
  EXPECT_EQ(kept.input, "");
}

// The last case puts an empty converted link between a 2048-byte link and a 5000-byte reason,
// followed by a 300-byte peer. A slice off by even one byte would move a text across a neighbour's
// boundary and fail the comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, Kept,
    ::testing::Values(
        KeptCase{"Converted", "http://share.test/s/aB3",
                 LinkReport{"http://share.test/s/aB3", Outcome::Converted,
                            "http://share.test/share/link?shareid=1&uk=2", {}, 200, 1}},
        KeptCase{"FailedWithReason", "http://share.test/s/x",
                 withCode({"http://share.test/s/x", Outcome::Failed, {}, "HTTP status 404", 404, 3},
                          ReasonCode::HttpStatus)},
        KeptCase{"NoAnswer", "http://share.test/s/y",
                 withCode({"http://share.test/s/y", Outcome::Failed, {}, "cannot connect to share.test:80", 0, 1},
                          ReasonCode::ConnectFailed, "share.test:80")},
        KeptCase{"LongestLinkAndLongReason", std::string(2048, 'l'),
                 withCode({"", Outcome::Failed, {}, std::string(5000, 'r'), 503, 2}, ReasonCode::TransferBroken,
                          std::string(300, 'p'))}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovane
