#include "cli/open_file_limit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace drovane {
namespace {

// Each case runs in a child of its own, since a hard limit once lowered
// cannot be raised again.
struct LimitCase {
  const char* name;
  rlim_t soft;
  rlim_t hard;
  int wanted;
  int allowed;
  rlim_t softAfter;
};

const LimitCase Cases[] = {
    {"RaisedAsFarAsNeeded", 100, 4096, 1000, 1000, 1000 + FilesBesideFetches},
    {"AlreadyEnough", 2048, 4096, 1000, 1000, 2048},
    {"HardLimitHoldsTheFetchesBack", 100, 300, 1000, 300 - FilesBesideFetches, 300},
    {"NoRoomLeavesOneFetch", 10, 10, 32, 1, 10},
};

// The child's exit code: 0 when the case holds, else which step failed.
int runInChild(const LimitCase& c) {
  const rlimit start{c.soft, c.hard};
  if (setrlimit(RLIMIT_NOFILE, &start) != 0) return 2;
  if (fetchesWithinFileLimit(c.wanted) != c.allowed) return 3;
  rlimit after{};
  getrlimit(RLIMIT_NOFILE, &after);
  return after.rlim_cur == c.softAfter ? 0 : 4;
}

class OpenFileLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(OpenFileLimitTest, RaisesTheSoftLimitAndHoldsFetchesToIt) {
  EXPECT_EXIT(std::exit(runInChild(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFileLimitTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovane
