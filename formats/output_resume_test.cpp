#include "formats/output_resume.h"

#include <gtest/gtest.h>


#include "formats/json_line.h"
#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;

const std::string LinkA = "http://share.test/s/a";
const std::string LinkB = "http://share.test/s/b";
const std::string LinkC = "http://share.test/s/c";
const std::string Converted = "http://pan.teskora.com/share/link?shareid=1&uk=2";

class OutputResumeTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& contents) {
    const fs::path path = dir_ / "out";
    testing::writeFile(path, contents);
    return path;
  }

  // Checks the file against inputs given in turn; counts those taken.
  ResumeCheck check(const fs::path& path, const OutputLayout& layout, std::vector<BatchItem> inputs,
                    const CsvRecord& header = {}) {
    taken_ = 0;
    return checkOutputToResume(path, layout, header, [&]() -> std::optional<BatchItem> {
      if (taken_ == inputs.size()) return std::nullopt;
      return inputs[taken_++];
    });
  }

  testing::ScratchFolder dir_{"resume"};
  std::size_t taken_ = 0;
};

LinkReport report(const std::string& input, Outcome outcome, int attempts = 1) {
  LinkReport made{input, outcome, outcome == Outcome::Converted ? Converted : "", "", 200, attempts, {}};
  if (outcome != Outcome::Converted) made.reason = "HTTP status 503, share-id marker not found";
  return made;
}

TEST_F(OutputResumeTest, MissingFileIsEmptyAndKeepsNothing) {
  const ResumeCheck result = check(dir_ / "none", {OutputForm::Json}, {{LinkA}});
  ASSERT_TRUE(result.kept) << result.error;
  EXPECT_EQ(result.kept->bytes, 0u);
  EXPECT_EQ(result.kept->records, 0u);
  EXPECT_EQ(taken_, 0u);
}

TEST_F(OutputResumeTest, CompleteLinesAreKeptAndATornLastLineIsNot) {
  const std::string a = jsonLine(report(LinkA, Outcome::Converted)) + "\n";
  const std::string b = jsonLine(report(LinkB, Outcome::Failed, 3)) + "\n";
  struct Case {
    const char* what;
    OutputForm form;
    std::string contents;
    std::size_t records;
    std::uint64_t bytes;
    std::size_t failures;
  } cases[] = {
      {"json, whole", OutputForm::Json, a + b, 2, (a + b).size(), 1},
      {"json, torn", OutputForm::Json, a + b.substr(0, 20), 1, a.size(), 0},
      {"json, torn just before its end", OutputForm::Json, a + b.substr(0, b.size() - 1), 1, a.size(), 0},
      {"plain", OutputForm::Plain, Converted + "\n\n", 2, Converted.size() + 2, 1},
      {"plain, torn", OutputForm::Plain, Converted + "\nhttp://pan", 1, Converted.size() + 1, 0},
  };
  for (const Case& c : cases) {
    const ResumeCheck result = check(write(c.contents), {c.form}, {{LinkA}, {LinkB}, {LinkC}});
    ASSERT_TRUE(result.kept) << c.what << ": " << result.error;
    EXPECT_EQ(result.kept->records, c.records) << c.what;
    EXPECT_EQ(result.kept->bytes, c.bytes) << c.what;
    EXPECT_EQ(result.kept->failures, c.failures) << c.what;
    EXPECT_EQ(taken_, c.records) << c.what;
  }
}

TEST_F(OutputResumeTest, JsonLinesNameTheirInputEvenWhereItIsNotUtf8) {
  const std::string gbk = "http://share.test/s/\xCE\xC4";
  const ResumeCheck result =
      check(write(jsonLine(report(gbk, Outcome::Failed)) + "\n"), {OutputForm::Json}, {{gbk}});
  ASSERT_TRUE(result.kept) << result.error;
  EXPECT_EQ(result.kept->records, 1u);
}

TEST_F(OutputResumeTest, FilesOfAnotherInputOrFormAreRefused) {
  const std::string a = jsonLine(report(LinkA, Outcome::Converted)) + "\n";
  const std::string b = jsonLine(report(LinkB, Outcome::Converted)) + "\n";
  struct Case {
    const char* what;
    OutputForm form;
    std::string contents;
    std::string error;
  } cases[] = {
      {"another list", OutputForm::Json, a, "record 1 is not the output of input 1"},
      {"more lines than links", OutputForm::Json, b + b + b, "it holds more records than the input has links"},
      {"json where plain is asked for", OutputForm::Plain, a, "record 1 is not the output of input 1"},
      {"plain where json is asked for", OutputForm::Json, Converted + "\n", "record 1 is not the output of input 1"},
      {"csv where plain is asked for", OutputForm::Plain, "link,converted\r\n", "record 1 is not the output of input 1"},
      {"json with an unknown outcome", OutputForm::Json, "{\"input\":\"" + LinkB + "\",\"outcome\":\"maybe\"}\n",
       "record 1 is not the output of input 1"},
      {"a line past the limit", OutputForm::Plain, std::string(MaxOutputRecordBytes + 1, 'h') + "\n",
       "line 1 is too long"},
  };
  for (const Case& c : cases) {
    const ResumeCheck result = check(write(c.contents), {c.form}, {{LinkB}, {LinkB}});
    EXPECT_FALSE(result.kept) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
  }
}

TEST_F(OutputResumeTest, CsvKeepsWholeRecordsAfterTheRightHeader) {
  const OutputLayout layout{OutputForm::Csv, true};
  const CsvRecord header{"id", "link"};
  const BatchItem first{{LinkA}, CsvRecord{"1", LinkA}};
  const BatchItem second{{""}, CsvRecord{"2, \"two\"\nlines"}};
  const std::string head = csvHeaderLine(header, layout);
  const std::string one = outputRecord(report(LinkA, Outcome::Converted, 2), first.payload, layout);
  const std::string two = outputRecord(report("", Outcome::EmptyInput), second.payload, layout);
  struct Case {
    const char* what;
    std::string contents;
    std::optional<std::size_t> records;
    std::uint64_t bytes;
  } cases[] = {
      {"whole", head + one + two, 2, (head + one + two).size()},
      {"torn inside a quoted line break", head + one + two.substr(0, two.find('\n') + 1), 1, (head + one).size()},
      {"torn before the CR LF", head + one + two.substr(0, two.size() - 2), 1, (head + one).size()},
      {"torn header", head.substr(0, 5), 0, 0},
      {"header only", head, 0, head.size()},
      {"another header", csvHeaderLine({"id", "url"}, layout) + one, std::nullopt, 0},
      {"header without attempts", csvHeaderLine(header, {OutputForm::Csv, false}), std::nullopt, 0},
      {"rows swapped", head + two + one, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const ResumeCheck result = check(write(c.contents), layout, {first, second}, header);
    ASSERT_EQ(result.kept.has_value(), c.records.has_value()) << c.what << ": " << result.error;
    if (!c.records) continue;
    EXPECT_EQ(result.kept->records, *c.records) << c.what;
    EXPECT_EQ(result.kept->bytes, c.bytes) << c.what;
    // A record without a link is no failure.
    EXPECT_EQ(result.kept->failures, 0u) << c.what;
  }
}

// Files written before results carried extraction codes: JSON lines and
// plain lines resume (a code, where one is new, is in the lines appended);
// CSV, whose records would change their width, is refused with the reason.
// Plain lines written with --with-code resume too.
TEST_F(OutputResumeTest, FilesWrittenWithoutCodesResumeOrSayWhyNot) {
  const std::string oldJson = "{\"input\":\"" + LinkA + "\",\"outcome\":\"converted\",\"link\":\"" + Converted +
                              "\",\"reason\":null,\"status\":200,\"attempts\":1}\n";
  const ResumeCheck json = check(write(oldJson), {OutputForm::Json}, {{LinkA}, {LinkB}});
  ASSERT_TRUE(json.kept) << json.error;
  EXPECT_EQ(json.kept->records, 1u);

  const std::string withCode = Converted + " 提取码: ab12\n\n";
  const ResumeCheck plain = check(write(withCode), {OutputForm::Plain, false, true}, {{LinkA}, {LinkB}, {LinkC}});
  ASSERT_TRUE(plain.kept) << plain.error;
  EXPECT_EQ(plain.kept->records, 2u);
  EXPECT_EQ(plain.kept->failures, 1u);

  const OutputLayout csv{OutputForm::Csv};
  const CsvRecord header{"link"};
  const ResumeCheck old = check(write("link,converted,outcome,reason,status\r\n"), csv, {{{LinkA}, CsvRecord{LinkA}}}, header);
  EXPECT_FALSE(old.kept);
  EXPECT_EQ(old.error, "it has no code column: an older drovane-cli wrote it");
}

// Whatever the tool writes, a resume reads back: a JSON line for the
// longest input line with every byte escaped, and a CSV record with as many
// fields as the CSV reader keeps, each as long as it keeps, all quoted.
TEST_F(OutputResumeTest, TheLargestRecordsTheToolWritesAreReadBack) {
  const BatchItem longest{{std::string(LineReader::MaxLineBytes, '\x01')}};
  const std::string line = outputRecord(report(longest.line.text, Outcome::Failed), {}, {OutputForm::Json});
  const ResumeCheck json = check(write(line), {OutputForm::Json}, {longest});
  ASSERT_TRUE(json.kept) << json.error;
  EXPECT_EQ(json.kept->bytes, line.size());

  const OutputLayout layout{OutputForm::Csv, true};
  CsvRecord header;
  for (std::size_t i = 0; i < MaxCsvRecordFields; ++i) header.push_back(std::to_string(i));
  const BatchItem widest{{""}, CsvRecord(MaxCsvRecordFields, std::string(MaxCsvFieldBytes - 1, 'x') + ",")};
  const std::string contents =
      csvHeaderLine(header, layout) + outputRecord(report("", Outcome::Failed), widest.payload, layout);
  const ResumeCheck csv = check(write(contents), layout, {widest}, header);
  ASSERT_TRUE(csv.kept) << csv.error;
  EXPECT_EQ(csv.kept->records, 1u);
  EXPECT_EQ(csv.kept->bytes, contents.size());
}

}  // namespace
}  // namespace drovane
