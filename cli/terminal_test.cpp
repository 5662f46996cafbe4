/*
 * Checks takesProgressLine against a table of real, dumb and unset TERM values, each on a terminal
 * and off one.
 */
#include "cli/terminal.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

TEST(TerminalTest, ProgressLineOnlyOnATerminalThatTakesEscapeCodes) {
  const struct {
    bool isTerminal;
    const char* term;
    bool takes;
  } cases[] = {
      {true, "xterm-256color", true},
      {true, "linux", true},
      {true, nullptr, true},
      {true, "dumb", false},
      {false, "xterm-256color", false},
      {false, nullptr, false},
  };
  for (const auto& c : cases) {
    // An unset TERM prints as "unset", since streaming a null char pointer is not allowed.
    EXPECT_EQ(takesProgressLine(c.isTerminal, c.term), c.takes) << c.isTerminal << " " << (c.term ? c.term : "unset");
  }
}

}  // namespace
}  // namespace drovane
