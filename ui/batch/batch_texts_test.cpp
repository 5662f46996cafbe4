// The words for why a save failed: each reason the window knows has words of
// its own, and any other reason is given in the system's words.
#include "ui/batch/batch_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace drovane {
namespace {

SaveResult failedWith(SaveProblem problem) {
  return {SaveStep::Write, problem, std::make_error_code(std::errc::io_error)};
}

TEST(SaveProblemText, EveryReasonHasWordsOfItsOwn) {
  const std::string systemWords = std::make_error_code(std::errc::io_error).message();
  std::set<std::string> seen;
  for (std::size_t i = 0; i < SaveProblemCount; ++i) {
    const auto problem = static_cast<SaveProblem>(i);
    if (problem == SaveProblem::None || problem == SaveProblem::Other) continue;
    const std::string text = saveProblemText(failedWith(problem));
    EXPECT_NE(text, systemWords) << "reason " << i;
    EXPECT_TRUE(seen.insert(text).second) << "reason " << i << " shares its words";
  }
  // 磁盘空间不足, 没有权限
  EXPECT_EQ(saveProblemText(failedWith(SaveProblem::NoSpace)), "\xB4\xC5\xC5\xCC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3");
  EXPECT_EQ(saveProblemText(failedWith(SaveProblem::PermissionDenied)), "\xC3\xBB\xD3\xD0\xC8\xA8\xCF\xDE");
  EXPECT_EQ(saveProblemText(failedWith(SaveProblem::Other)), systemWords);
}

}  // namespace
}  // namespace drovane
