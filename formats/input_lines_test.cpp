#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "formats/input_lines.h"
#include "formats/link_source.h"

namespace drovane {
namespace {

constexpr std::size_t MaxBytes = LineReader::MaxLineBytes;

std::vector<InputLine> readAll(const std::string& input) {
  std::istringstream in(input);
  LineReader reader(in);
  std::vector<InputLine> lines;
  while (std::optional<InputLine> line = reader.next()) lines.push_back(std::move(*line));
  return lines;
}

std::vector<std::string> textsOf(const std::vector<InputLine>& lines) {
  std::vector<std::string> texts;
  for (const InputLine& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(LineReaderTest, SplitsLinesStripsCrAndSkipsBlankLines) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string input;
    Lines expected;
  } cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // last line without a line end
      {"\n\n \t \r\na\n\r\n", {"a"}},
      {"a\r\r\n", {"a\r"}},  // only the one CR of the line end goes
      {" a \n", {" a "}},   // blanks around a link are the fetch's business
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textsOf(readAll(c.input)), c.expected) << c.input;
  }
}

TEST(LineReaderTest, OverLongLinesAreReportedNotKept) {
  const std::string atLimit(MaxBytes, 'a');
  const std::string overLimit(MaxBytes + 1, 'b');
  const std::string farOver(10 * MaxBytes, 'c');
  const std::vector<InputLine> lines =
      readAll(atLimit + "\r\n" + overLimit + "\n" + farOver + "\r\nnext\n" + farOver);

  ASSERT_EQ(lines.size(), 5u);
  EXPECT_FALSE(lines[0].tooLong);
  EXPECT_EQ(lines[0].text, atLimit);
  for (int i : {1, 2, 4}) {
    EXPECT_TRUE(lines[i].tooLong) << i;
    EXPECT_EQ(lines[i].text.size(), LineReader::TooLongPrefixBytes) << i;
  }
  EXPECT_EQ(lines[1].text[0], 'b');
  EXPECT_FALSE(lines[3].tooLong);
  EXPECT_EQ(lines[3].text, "next");
}

// Editors that save "UTF-8 with BOM" put three bytes before the first link.
TEST(LineReaderTest, SkipsAByteOrderMarkAtTheStartOfTheStreamOnly) {
  using Lines = std::vector<std::string>;
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string input;
    Lines expected;
  } cases[] = {
      {bom + "a\nb\n", {"a", "b"}},
      {bom + "a", {"a"}},
      {bom, {}},
      {bom + "\r\n\n" + "a\n", {"a"}},            // a line holding only the mark is blank
      {"a\n" + bom + "b\n", {"a", bom + "b"}},     // not at the start: part of the link
      {bom + bom + "a\n", {bom + "a"}},             // only one mark is skipped
      {"\xEF\xBB\n", {"\xEF\xBB"}},                 // an incomplete mark is kept
      {"\xEF\xBB\xBE" "a\n", {"\xEF\xBB\xBE" "a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textsOf(readAll(c.input)), c.expected) << ::testing::PrintToString(c.input);
  }
  // The mark does not count towards the length limit.
  const std::vector<InputLine> atLimit = readAll(bom + std::string(MaxBytes, 'a') + "\n");
  ASSERT_EQ(atLimit.size(), 1u);
  EXPECT_FALSE(atLimit[0].tooLong);
  EXPECT_EQ(atLimit[0].text.size(), MaxBytes);
}

// Gives `text`, then fails as the standard file buffers do when the
// system's read fails: by throwing from inside the read.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    throw std::ios_base::failure("read failed", std::make_error_code(std::errc::is_a_directory));
  }

 private:
  std::string text_;
};

TEST(LineReaderTest, AFailedReadEndsTheLinesWithTheSystemsReason) {
  FailingBuffer buffer("a\nb\npartial");
  std::istream in(&buffer);
  LineReader reader(in);
  EXPECT_EQ(reader.next()->text, "a");
  EXPECT_EQ(reader.next()->text, "b");
  EXPECT_TRUE(reader.error().empty());
  // The line the failure cut off is not taken as a whole one.
  EXPECT_EQ(reader.next(), std::nullopt);
  EXPECT_EQ(reader.next(), std::nullopt);
  EXPECT_EQ(reader.error(), std::make_error_code(std::errc::is_a_directory).message());
}

TEST(LinkSourceTest, ArgumentsComeInOrderWithDashStandingForStandardInput) {
  std::istringstream in("x\ny\n");
  LinkSource source({"a", "-", "b", "-"}, in);
  EXPECT_EQ(source.knownCount(), std::nullopt);
  std::vector<std::string> links;
  while (std::optional<InputLine> line = source.next()) links.push_back(line->text);
  EXPECT_EQ(links, (std::vector<std::string>{"a", "x", "y", "b"}));
}

TEST(LinkSourceTest, NoArgumentsReadsStandardInputAndBlankArgumentsStay) {
  std::istringstream in("x\n\ny\n");
  LinkSource fromInput({}, in);
  EXPECT_EQ(fromInput.next()->text, "x");
  EXPECT_EQ(fromInput.next()->text, "y");
  EXPECT_FALSE(fromInput.next());

  LinkSource fromArguments({"", "a"}, in);
  EXPECT_EQ(fromArguments.knownCount(), 2u);
  EXPECT_EQ(fromArguments.next()->text, "");  // given on purpose: reported as empty input
  EXPECT_EQ(fromArguments.next()->text, "a");
  EXPECT_FALSE(fromArguments.next());
}

}  // namespace
}  // namespace drovane
