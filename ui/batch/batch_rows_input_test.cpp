// The rows a batch window starts from: links found in pasted text, and in
// text and CSV files, listed before anything is fetched.
#include "ui/batch/batch_rows_input.h"

#include <gtest/gtest.h>

#include <fstream>

#include "formats/csv_result.h"
#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

using testing::ScratchFolder;

std::vector<std::string> linksOf(const BatchRows& read) {
  std::vector<std::string> links;
  for (const BatchRow& row : read.rows) links.push_back(row.item.line.text);
  return links;
}

void writeFile(const std::filesystem::path& file, std::string_view contents) {
  std::ofstream(file, std::ios::binary) << contents;
}

constexpr std::string_view ForumPost =
    "\xE9\x93\xBE\xE6\x8E\xA5: https://pan.example/s/1aB-c_D \xE6\x8F\x90\xE5\x8F\x96\xE7\xA0\x81: abcd\n"
    "<a href=\"http://pan.example/share/link?shareid=123&amp;uk=456\">x</a>\n"
    "again https://pan.example/s/1aB-c_D, and (http://other.example/s/Zz9)\n";

TEST(BatchRowsInput, PastedTextListsEachLinkOnceWaitingWithItsDirection) {
  const BatchRows read = rowsFoundInText(ForumPost);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(linksOf(read), (std::vector<std::string>{"https://pan.example/s/1aB-c_D",
                                                     "http://pan.example/share/link?shareid=123&uk=456",
                                                     "http://other.example/s/Zz9"}));
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[0].direction, Direction::ShortToLong);
  EXPECT_EQ(read.rows[1].direction, Direction::LongToShort);
  for (const BatchRow& row : read.rows) EXPECT_EQ(row.state, RowState::Waiting);
  // A CSV of the results names the link in a column of its own.
  EXPECT_EQ(read.header, (CsvRecord{"link"}));
  EXPECT_EQ(csvRecordOf(read.rows[2].item.payload), (CsvRecord{"http://other.example/s/Zz9"}));
}

TEST(BatchRowsInput, TextIsForTheBatchWindowWhenItHoldsSeveralLinks) {
  EXPECT_TRUE(isBatchText(ForumPost));
  EXPECT_FALSE(isBatchText("http://pan.example/s/1aB-c_D"));
  EXPECT_FALSE(isBatchText("http://pan.example/s/1aB-c_D and again http://pan.example/s/1aB-c_D"));
  EXPECT_FALSE(isBatchText(""));
}

TEST(BatchRowsInput, TextWithoutLinksGivesNoRows) {
  EXPECT_TRUE(rowsFoundInText("nothing here: http://pan.example/s/ or /share/link?shareid=1").rows.empty());
}

std::string numberedLink(std::size_t number) {
  return (number % 2 ? "http://pan.example/s/Code" : "https://other.example/share/link?shareid=1&uk=") +
         std::to_string(number);
}

// A post naming every link twice, the second time in the reverse order and
// far from the first.
std::string postNamingEachLinkTwice(std::size_t links) {
  std::string post;
  for (std::size_t i = 0; i < links; ++i) post.append("\xC1\xB4\xBD\xD3\xA3\xBA").append(numberedLink(i)).append("\n");
  for (std::size_t i = links; i-- > 0;) post.append("(").append(numberedLink(i)).append(")\xA1\xA2");
  return post;
}

// Pasting a text and opening a file holding it list the same rows: each
// link once, where it first stands, however long the text.
TEST(BatchRowsInput, APasteAndAFileOfTheSameTextGiveTheSameRows) {
  const std::size_t ManyLinks = 30'000;
  std::vector<std::string> manyLinks;
  for (std::size_t i = 0; i < ManyLinks; ++i) manyLinks.push_back(numberedLink(i));
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> links;
  } cases[] = {
      {"a forum post", std::string(ForumPost),
       {"https://pan.example/s/1aB-c_D", "http://pan.example/share/link?shareid=123&uk=456",
        "http://other.example/s/Zz9"}},
      {"thirty thousand links each twice", postNamingEachLinkTwice(ManyLinks), manyLinks},
      {"no link", "\xC1\xB4\xBD\xD3: http://pan.example/s/", {}},
  };
  ScratchFolder folder{"batch-rows"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(folder.path() / "post.txt", c.text);
    const BatchRows pasted = rowsFoundInText(c.text);
    const BatchRows opened = rowsOfFile(folder.path() / "post.txt");
    EXPECT_EQ(pasted.error, "");
    EXPECT_EQ(opened.error, "");
    EXPECT_EQ(linksOf(pasted), c.links);
    EXPECT_EQ(linksOf(opened), c.links);
    ASSERT_EQ(pasted.rows.size(), opened.rows.size());
    for (std::size_t i = 0; i < pasted.rows.size(); ++i) {
      ASSERT_EQ(pasted.rows[i].direction, opened.rows[i].direction) << i;
      ASSERT_EQ(csvRecordOf(pasted.rows[i].item.payload), csvRecordOf(opened.rows[i].item.payload)) << i;
    }
  }
}

// The link column is chosen as the command line chooses it, and every
// record rides with its row, repeats and blank links included.
TEST(BatchRowsInput, ACsvFileGivesARowARecord) {
  ScratchFolder folder{"batch-rows"};
  writeFile(folder.path() / "links.CSV", "name,url\nfirst,http://h.example/s/Ab1\nsecond,\nthird,http://h.example/s/Ab1\n");
  const BatchRows read = rowsOfFile(folder.path() / "links.CSV");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.header, (CsvRecord{"name", "url"}));
  EXPECT_EQ(linksOf(read), (std::vector<std::string>{"http://h.example/s/Ab1", "", "http://h.example/s/Ab1"}));
  EXPECT_EQ(csvRecordOf(read.rows[1].item.payload), (CsvRecord{"second", ""}));
  EXPECT_EQ(read.rows[1].direction, std::nullopt);
}

TEST(BatchRowsInput, AFileThatCannotBeReadSaysWhy) {
  ScratchFolder folder{"batch-rows"};
  const BatchRows missing = rowsOfFile(folder.path() / "missing.txt");
  EXPECT_TRUE(missing.rows.empty());
  EXPECT_EQ(missing.error, "No such file or directory");

  std::filesystem::create_directory(folder.path() / "folder.csv");
  const BatchRows folderRead = rowsOfFile(folder.path() / "folder.csv");
  EXPECT_TRUE(folderRead.rows.empty());
  EXPECT_NE(folderRead.error, "");
}

}  // namespace
}  // namespace drovane
