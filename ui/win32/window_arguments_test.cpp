/*
 * Checks parseWindowArguments against a table: no arguments, "--batch" alone, with a file,
 * followed by another option, after other arguments, and a lone file name.
 */
#include "ui/win32/window_arguments.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

TEST(WindowArguments, BatchWithOrWithoutAFile) {
  const struct {
    std::vector<std::wstring> arguments;
    WindowArguments expected;
  } cases[] = {
      {{}, {}},
      {{L"--batch"}, {true, std::nullopt}},
      {{L"--batch", L"C:\\\u5E16\u5B50\\post.txt"}, {true, std::filesystem::path(L"C:\\\u5E16\u5B50\\post.txt")}},
      {{L"--batch", L"--something-else"}, {true, std::nullopt}},
      {{L"/launcher-option", L"--batch", L"a.csv", L"b.csv"}, {true, std::filesystem::path(L"a.csv")}},
      {{L"post.txt"}, {}},
  };
  for (const auto& c : cases) {
    // The trace names a case only by its argument count, so cases with equal counts share a label.
    SCOPED_TRACE(testing::PrintToString(c.arguments.size()));
    EXPECT_EQ(parseWindowArguments(c.arguments), c.expected);
  }
}

}  // namespace
}  // namespace drovane
