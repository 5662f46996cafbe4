// What the batch window copies and saves: the converted links alone, the
// table for a spreadsheet, and the command line's CSV.
#include "ui/batch/batch_exports.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ui/batch/batch_rows_input.h"
#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

// Three rows: converted, failed with an English reason holding a tab and a
// line break and a peer ending in a line break, and one the run never
// reached.
std::vector<BatchRow> threeRows() {
  std::vector<BatchRow> rows =
      rowsFoundInText("http://a.example/s/One http://b.example/share/link?shareid=2&uk=3 http://c.example/s/Three?pwd=ab12")
          .rows;
  rows[0].state = RowState::Converted;
  rows[0].report = {rows[0].item.line.text, Outcome::Converted, "http://a.example/share/link?shareid=7&uk=8", "", 200, 1};
  rows[1].state = RowState::Failed;
  rows[1].report = {rows[1].item.line.text, Outcome::Failed, "", "HTTP 404\tNot\r\nFound", 404, 2};
  rows[1].report.code = ReasonCode::TransferBroken;
  rows[1].report.peer = "b.example:80\r\n";
  return rows;
}

TEST(BatchExports, ConvertedLinksAreTheResultsAloneInRowOrder) {
  EXPECT_EQ(convertedLinksText(threeRows(), CopiedCodeLabel), "http://a.example/share/link?shareid=7&uk=8\r\n");
  EXPECT_EQ(convertedCount(threeRows()), 1u);
  EXPECT_EQ(convertedLinksText({}, CopiedCodeLabel), "");
}

// The reason as the window shows it, in Chinese, not the command line's.
TEST(BatchExports, TheTableIsALineARowWithNoFieldSplit) {
  const std::string table = tableText(threeRows());
  std::vector<std::string> lines;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << table;
  for (const std::string& line : lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), static_cast<long>(BatchColumnCount - 1)) << line;
    EXPECT_EQ(line.back(), '\r');
  }
  EXPECT_EQ(lines[0].substr(0, columnHeader(BatchColumn::Link).size()), columnHeader(BatchColumn::Link));
  EXPECT_EQ(lines[2], "http://b.example/share/link?shareid=2&uk=3\t\t" + std::string(directionName(Direction::LongToShort)) +
                          "\t\t" + std::string(stateName(RowState::Failed)) +
                          // HTTP 状态 404，传输中断（b.example:80  ）
                          "\t404\t2\tHTTP \xD7\xB4\xCC\xAC 404\xA3\xAC\xB4\xAB\xCA\xE4\xD6\xD0\xB6\xCF\xA3\xA8"
                          "b.example:80  \xA3\xA9\r");
  EXPECT_EQ(lines[3], "http://c.example/s/Three?pwd=ab12\tab12\t" + std::string(directionName(Direction::ShortToLong)) + "\t\t" +
                          std::string(stateName(RowState::Waiting)) + "\t\t\t\r");
}

TEST(BatchExports, CsvHasTheCommandLinesColumnsAndSaysWhatWasNotReached) {
  const std::vector<BatchRow> rows = threeRows();
  EXPECT_EQ(csvText({"link"}, rows),
            "link,converted,code,outcome,reason,status,attempts\r\n"
            "http://a.example/s/One,http://a.example/share/link?shareid=7&uk=8,,converted,,200,1\r\n"
            "http://b.example/share/link?shareid=2&uk=3,,,failed,\"HTTP 404\tNot\r\nFound\",404,2\r\n"
            "http://c.example/s/Three?pwd=ab12,,ab12,failed,not converted: the run did not reach it,,0\r\n");
}

TEST(BatchExports, TheFormFollowsTheFileNamesEnding) {
  EXPECT_EQ(saveFormOf("out.csv"), SaveForm::Csv);
  EXPECT_EQ(saveFormOf("OUT.Csv"), SaveForm::Csv);
  EXPECT_EQ(saveFormOf("out.txt"), SaveForm::Text);
  EXPECT_EQ(saveFormOf("csv"), SaveForm::Text);
}

}  // namespace
}  // namespace drovane
