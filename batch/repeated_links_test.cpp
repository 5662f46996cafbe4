// Which lines count as repeats, how many links are remembered, and a repeat
// converted before its first occurrence is done.
#include "batch/repeated_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace drovane {
namespace {

struct RepeatCase {
  const char* name;
  std::size_t remembered;
  std::vector<InputLine> lines;
  std::vector<bool> repeats;  // for each line
};

// Test names show the case's name, not its bytes.
void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

InputLine line(std::string text, bool tooLong = false) { return InputLine{std::move(text), tooLong}; }

class Repeats : public ::testing::TestWithParam<RepeatCase> {};

// Each line noted and converted in input order, one after another: a repeat
// gets its first occurrence's report, under its own input, with no attempt.
TEST_P(Repeats, AreTheLinesWhoseLinkIsRemembered) {
  RepeatedLinks repeats(GetParam().remembered);
  int conversions = 0;
  for (std::size_t i = 0; i < GetParam().lines.size(); ++i) {
    InputLine input = GetParam().lines[i];
    repeats.note(input);
    const LinkReport report = repeats.reportFor(input, [&] {
      ++conversions;
      return LinkReport{input.text, Outcome::Converted, "converted " + std::to_string(conversions), {}, 200, 2};
    });
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(report.repeat, GetParam().repeats[i]);
    EXPECT_EQ(report.attempts, GetParam().repeats[i] ? 0 : 2);
    EXPECT_EQ(report.input, input.text);
  }
  const std::vector<bool>& repeated = GetParam().repeats;
  EXPECT_EQ(conversions, std::count(repeated.begin(), repeated.end(), false));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Repeats,
    ::testing::Values(
        RepeatCase{"SameTextAfterTrimming", 10, {line("a"), line(" a\t"), line("b"), line("a ")},
                   {false, true, false, true}},
        RepeatCase{"OnlyTheMostRecentRemembered", 2, {line("a"), line("b"), line("c"), line("a"), line("c")},
                   {false, false, false, false, true}},
        RepeatCase{"MeetingALinkKeepsItRemembered", 2, {line("a"), line("b"), line("a"), line("c"), line("a")},
                   {false, false, true, false, true}},
        RepeatCase{"BlankAndCutShortLinesAreEachConverted", 10,
                   {line(" "), line(" "), line("long", true), line("long", true)}, {false, false, false, false}},
        RepeatCase{"OverLongLinksAreEachConverted", 10,
                   {line(std::string(RepeatedLinks::LongestRemembered + 1, 'x')),
                    line(std::string(RepeatedLinks::LongestRemembered + 1, 'x'))},
                   {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatedLinks, ARepeatConvertedFirstWaitsForItsFirstOccurrence) {
  RepeatedLinks repeats;
  InputLine first = line("http://share.test/s/1");
  InputLine again = line(" http://share.test/s/1");
  repeats.note(first);
  repeats.note(again);
  auto repeat = std::async(std::launch::async, [&] {
    return repeats.reportFor(again, [] { return LinkReport{"fetched again", Outcome::Failed, {}, "wrong", 0, 1}; });
  });
  const LinkReport original = repeats.reportFor(first, [&] {
    return LinkReport{first.text, Outcome::Converted, "long link", {}, 200, 1};
  });
  const LinkReport copied = repeat.get();
  EXPECT_EQ(copied.link, original.link);
  EXPECT_EQ(copied.input, again.text);
  EXPECT_TRUE(copied.repeat);
  EXPECT_FALSE(original.repeat);
}

// With one link remembered, a link forgotten between its line's note and its
// conversion is remembered anew by a later line: both lines are first
// occurrences, each converted, and a repeat after them gets the result of
// the one converted first.
TEST(RepeatedLinks, ALinkForgottenBeforeItConvertsIsConvertedByEachFirstLine) {
  RepeatedLinks repeats(1);
  std::vector<InputLine> lines{line("a"), line("b"), line("a"), line("a")};
  for (InputLine& input : lines) repeats.note(input);
  int conversions = 0;
  std::vector<LinkReport> reports;
  for (const InputLine& input : lines) {
    reports.push_back(repeats.reportFor(input, [&] {
      ++conversions;
      return LinkReport{input.text, Outcome::Converted, "converted " + std::to_string(conversions), {}, 200, 1};
    }));
  }
  EXPECT_EQ(conversions, 3);
  EXPECT_FALSE(reports[0].repeat);
  EXPECT_FALSE(reports[2].repeat);
  EXPECT_TRUE(reports[3].repeat);
  EXPECT_EQ(reports[3].link, reports[0].link);
}

}  // namespace
}  // namespace drovane
