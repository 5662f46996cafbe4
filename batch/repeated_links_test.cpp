// Which lines count as repeats, however far apart, a repeat started before
// its first occurrence is done, and links done before the run.
#include "batch/repeated_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/table_rows.h"

namespace drovane {
namespace {

struct RepeatCase {
  const char* name;
  std::vector<InputLine> lines;
  std::vector<bool> repeats;  // for each line
};

InputLine line(std::string text, bool tooLong = false) { return InputLine{std::move(text), tooLong}; }

// Starts the line and gives its report, which here always comes inside the
// call.
LinkReport reportOf(RepeatedLinks& repeats, const InputLine& input, const std::function<LinkReport()>& convert) {
  std::optional<LinkReport> report;
  repeats.start(input, [&](ReportDone done) { done(convert()); }, [&](LinkReport given) { report = std::move(given); });
  EXPECT_TRUE(report) << "no report came for " << input.text;
  return report.value_or(LinkReport{});
}

// Each of 20,000 links, then each again, in the same order: every repeat
// stands 19,999 links after its first occurrence.
RepeatCase farApart() {
  RepeatCase lines{"FarApart", {}, {}};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 20'000; ++i) {
      lines.lines.push_back(line("http://share.test/s/" + std::to_string(i)));
      lines.repeats.push_back(round == 1);
    }
  }
  return lines;
}

class Repeats : public ::testing::TestWithParam<const RepeatCase*> {};

// Each line noted and converted in input order, one after another: a repeat
// gets its first occurrence's report, under its own input, with no attempt.
TEST_P(Repeats, AreTheLinesWhoseLinkIsRemembered) {
  RepeatedLinks repeats;
  int conversions = 0;
  for (std::size_t i = 0; i < GetParam()->lines.size(); ++i) {
    InputLine input = GetParam()->lines[i];
    repeats.note(input);
    const LinkReport report = reportOf(repeats, input, [&] {
      ++conversions;
      return LinkReport{input.text, Outcome::Converted, "converted " + std::to_string(conversions), {}, 200, 2};
    });
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(report.repeat, GetParam()->repeats[i]);
    EXPECT_EQ(report.attempts, GetParam()->repeats[i] ? 0 : 2);
    EXPECT_EQ(report.input, input.text);
  }
  const std::vector<bool>& repeated = GetParam()->repeats;
  EXPECT_EQ(conversions, std::count(repeated.begin(), repeated.end(), false));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Repeats,
    testing::rowsOf(std::vector<RepeatCase>{
        RepeatCase{"SameTextAfterTrimming", {line("a"), line(" a\t"), line("b"), line("a ")},
                   {false, true, false, true}},
        farApart(),
        RepeatCase{"BlankAndCutShortLinesAreEachConverted",
                   {line(" "), line(" "), line("long", true), line("long", true)}, {false, false, false, false}},
        RepeatCase{"OverLongLinksAreEachConverted",
                   {line(std::string(RepeatedLinks::LongestRemembered + 1, 'x')),
                    line(std::string(RepeatedLinks::LongestRemembered + 1, 'x'))},
                   {false, false}}}),
    [](const auto& info) { return std::string(info.param->name); });

// The repeat is neither converted nor reported until its first occurrence
// is; then it takes that report, under its own input.
TEST(RepeatedLinks, ARepeatStartedBeforeItsFirstIsDoneWaitsForIt) {
  RepeatedLinks repeats;
  InputLine first = line("http://share.test/s/1");
  InputLine again = line(" http://share.test/s/1");
  repeats.note(first);
  repeats.note(again);
  ReportDone firstConverted;
  std::optional<LinkReport> original;
  std::optional<LinkReport> copied;
  repeats.start(first, [&](ReportDone done) { firstConverted = std::move(done); },
                [&](LinkReport report) { original = std::move(report); });
  repeats.start(again, [](ReportDone) { ADD_FAILURE() << "the repeat was converted"; },
                [&](LinkReport report) { copied = std::move(report); });
  EXPECT_FALSE(copied);
  ASSERT_TRUE(firstConverted);
  firstConverted(LinkReport{first.text, Outcome::Converted, "long link", {}, 200, 1});
  ASSERT_TRUE(original && copied);
  EXPECT_EQ(copied->link, original->link);
  EXPECT_EQ(copied->input, again.text);
  EXPECT_EQ(copied->attempts, 0);
  EXPECT_TRUE(copied->repeat);
  EXPECT_FALSE(original->repeat);
}

// A link done before the run (by a resumed run's kept lines) is a repeat
// from its first line on: each takes the done result and none is
// converted; other links are converted as ever.
TEST(RepeatedLinks, ALinkDoneBeforeTheRunIsNotConvertedAgain) {
  RepeatedLinks repeats;
  repeats.rememberDone(line("http://share.test/s/done"), {"", Outcome::Converted, "long link", {}, 200, 1});
  std::vector<InputLine> lines{line(" http://share.test/s/done"), line("http://share.test/s/new"),
                               line("http://share.test/s/done")};
  for (InputLine& input : lines) repeats.note(input);
  std::vector<std::string> converted;
  std::vector<LinkReport> reports;
  for (const InputLine& input : lines) {
    reports.push_back(reportOf(repeats, input, [&] {
      converted.push_back(input.text);
      return LinkReport{input.text, Outcome::Converted, "fetched", {}, 200, 1};
    }));
  }
  EXPECT_EQ(converted, std::vector<std::string>{"http://share.test/s/new"});
  for (const std::size_t done : {0u, 2u}) {
    EXPECT_TRUE(reports[done].repeat);
    EXPECT_EQ(reports[done].link, "long link");
    EXPECT_EQ(reports[done].input, lines[done].text);
    EXPECT_EQ(reports[done].attempts, 0);
  }
}

}  // namespace
}  // namespace drovane
