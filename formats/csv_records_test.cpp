/*
 * Tests the CSV reader, parser and line writer, then link-column choice and link records from CSV
 * input. Most cases read each text whole through a stream and again one byte per feed through the
 * parser, so every split point between feeds is tried. Records over a limit must come back as
 * reports standing between their unchanged neighbours, and written lines must read back as the
 * fields they came from.
 */
#include "formats/csv_records.h"

#include <gtest/gtest.h>

#include <sstream>

#include "formats/csv_links.h"

namespace drovane {
namespace {

// Reads every row through a stream-backed CsvReader and fails the test if reading or parsing
// reports any error.
std::vector<CsvRow> readRows(std::string_view text) {
  std::istringstream in{std::string(text)};
  CsvReader reader(in);
  std::vector<CsvRow> rows;
  while (std::optional<CsvRow> row = reader.next()) rows.push_back(std::move(*row));
  EXPECT_EQ(reader.error(), "");
  return rows;
}

// Fails the test for any row reported over a limit, so callers compare plain field lists.
std::vector<CsvRecord> fieldsOf(const std::vector<CsvRow>& rows) {
  std::vector<CsvRecord> records;
  for (const CsvRow& row : rows) {
    EXPECT_EQ(row.overLimit, "");
    records.push_back(row.fields);
  }
  return records;
}

std::vector<CsvRecord> parseWhole(std::string_view text) { return fieldsOf(readRows(text)); }

// One byte per feed splits every quote pair, CR LF and byte-order mark across calls; finish() is
// needed for texts whose last record has no line end.
std::vector<CsvRecord> parseByteByByte(std::string_view text) {
  CsvParser parser;
  std::vector<CsvRow> rows;
  for (char c : text) EXPECT_TRUE(parser.feed(std::string_view(&c, 1)));
  EXPECT_TRUE(parser.finish());
  while (std::optional<CsvRow> row = parser.take()) rows.push_back(std::move(*row));
  return fieldsOf(rows);
}

// A text holding only a byte-order mark gives no records, while a first mark byte followed by a
// comma is kept as field text; other non-ASCII bytes pass through unchanged.
TEST(CsvRecordsTest, ReadsQuotedFieldsLineEndsAndByteOrderMarkWhicheverWayTheTextArrives) {
  struct Case {
    const char* what;
    std::string_view text;
    std::vector<CsvRecord> records;
  } cases[] = {
      {"plain fields, LF", "id,link\n1,http://a/s/x\n", {{"id", "link"}, {"1", "http://a/s/x"}}},
      {"CR LF and no end on the last line", "a,b\r\n1,2\r\n3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
      {"quoted comma, quote and line breaks", "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n",
       {{"x, y", "say \"hi\"", "two\r\nlines"}}},
      {"spaces kept, empty fields kept", " a , ,\n", {{" a ", " ", ""}}},
      {"blank lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"byte-order mark dropped", "\xEF\xBB\xBFlink\nx\n", {{"link"}, {"x"}}},
      {"only a byte-order mark", "\xEF\xBB\xBF", {}},
      {"a lone first byte of a mark is text", "\xEF,b\n", {{"\xEF", "b"}}},
      {"GBK bytes pass through", "\xCE\xC4,\xBC\xFE\n", {{"\xCE\xC4", "\xBC\xFE"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseWhole(c.text), c.records) << c.what;
    EXPECT_EQ(parseByteByByte(c.text), c.records) << c.what;
  }
}

// An over-long field or record is read over to its end, however it is
// quoted, and reported in its place; the records around it read as usual.
TEST(CsvRecordsTest, RecordsOverALimitAreReportedInTheirPlaceAndReadingGoesOn) {
  // 65546 bytes, 10 past MaxCsvFieldBytes, while the "at the field limit" case with exactly 65536
  // bytes must still be kept.
  const std::string longField(MaxCsvFieldBytes + 10, 'x');
  const std::string tooLong = "a field longer than 65536 bytes";
  const CsvRow before{{"a", "b"}, ""};
  const CsvRow after{{"c", "d"}, ""};
  // MaxCsvRecordFields commas make 1025 fields, one over the default 1024; one comma fewer makes
  // exactly 1024 fields, which is kept.
  struct Case {
    std::string what;
    std::string record;
    std::string overLimit;
  } cases[] = {
      {"quoted, with line breaks and quotes", "1,\"" + longField + "\n\"\"x,\",2\n", tooLong},
      {"unquoted", longField + ",2\r\n", tooLong},
      {"the last field", "1," + longField + "\n", tooLong},
      {"two long fields", longField + "," + longField + "\n", tooLong},
      {"too many fields", std::string(MaxCsvRecordFields, ',') + "\n", "a record with more than 1024 fields"},
      {"at the field limit", std::string(MaxCsvFieldBytes, 'x') + "\n", ""},
      {"at the field count", std::string(MaxCsvRecordFields - 1, ',') + "\n", ""},
  };
  for (const Case& c : cases) {
    // The records before and after show that a bad row neither swallows nor shifts its neighbours,
    // so three rows come back every time.
    const std::vector<CsvRow> rows = readRows("a,b\n" + c.record + "c,d\n");
    ASSERT_EQ(rows.size(), 3u) << c.what;
    EXPECT_EQ(rows[0], before) << c.what;
    EXPECT_EQ(rows[1].overLimit, c.overLimit) << c.what;
    // A row's fields are empty exactly when it broke a limit.
    EXPECT_EQ(rows[1].fields.empty(), !c.overLimit.empty()) << c.what;
    EXPECT_EQ(rows[2], after) << c.what;
  }
}

TEST(CsvRecordsTest, AParserForWiderRecordsKeepsThem) {
  // With maxFields 1029, 1028 commas make 1029 empty fields and are kept; the LF completes the
  // record, so take() works without finish().
  CsvParser parser(MaxCsvRecordFields + 5);
  ASSERT_TRUE(parser.feed(std::string(MaxCsvRecordFields + 4, ',') + "\n"));
  const std::optional<CsvRow> row = parser.take();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->overLimit, "");
  EXPECT_EQ(row->fields.size(), MaxCsvRecordFields + 5);
}

TEST(CsvRecordsTest, LinesQuoteOnlyWhatMustBeQuotedAndReadBackUnchanged) {
  const std::vector<std::string_view> fields{"plain", "with, comma", "say \"hi\"", "two\nlines", " padded", "", "\xCE\xC4"};
  const std::string line = csvLine(fields);
  // Only the fields holding a comma, a quote, a line end or a leading space are quoted; the empty
  // middle field stays bare.
  EXPECT_EQ(line, "plain,\"with, comma\",\"say \"\"hi\"\"\",\"two\nlines\",\" padded\",,\xCE\xC4\r\n");
  EXPECT_EQ(parseWhole(line), (std::vector<CsvRecord>{CsvRecord(fields.begin(), fields.end())}));
  // A lone empty field must be quoted, since an empty line is skipped as blank; a lone field
  // starting with a byte-order mark is quoted so the mark skip at the stream start does not drop
  // it.
  for (std::string_view lone : {"", "\xEF\xBB\xBFmark"}) {
    EXPECT_EQ(parseWhole(csvLine({lone})), (std::vector<CsvRecord>{{std::string(lone)}}));
  }
}

TEST(CsvLinksTest, LinkColumnIsTheOneAskedForOrTheFirstNamedLikeALink) {
  // With no column asked for, " Short_Link " at index 1 is chosen; names match whatever their
  // case, and numbers count from 1, so "1" is index 0 while "0" and "5" fall outside the 4
  // columns.
  const CsvRecord header{"id", " Short_Link ", "URL", "note"};
  struct Case {
    std::string_view wanted;
    std::optional<std::size_t> index;
    std::string error;
  } cases[] = {
      {"", 1, ""},
      {"url", 2, ""},
      {"NOTE", 3, ""},
      {"1", 0, ""},
      {"4", 3, ""},
      {"0", std::nullopt, "column 0 is not among the header's 4 columns"},
      {"5", std::nullopt, "column 5 is not among the header's 4 columns"},
      {"missing", std::nullopt, "no column named \"missing\" in the header"},
  };
  for (const Case& c : cases) {
    const LinkColumn column = chooseLinkColumn(header, c.wanted);
    EXPECT_EQ(column.index, c.index) << c.wanted;
    EXPECT_EQ(column.error, c.error) << c.wanted;
  }
  // For this header, asking for no column gives the first one.
  EXPECT_EQ(chooseLinkColumn({"name", "where"}, "").index, 0u);
}

TEST(CsvLinksTest, RecordsGiveTheirLinkAndRowAndShortRecordsAnEmptyLink) {
  // The record "2" lacks the link column, yet it still comes through with an empty link and its
  // record as payload.
  std::istringstream in("id,link\n1,http://a/s/x\n2\n");
  CsvLinkSource source(in);
  ASSERT_TRUE(source.start(""));
  EXPECT_EQ(source.header(), (CsvRecord{"id", "link"}));
  const std::optional<BatchItem> first = source.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->line.text, "http://a/s/x");
  EXPECT_EQ(std::any_cast<CsvRecord>(first->payload), (CsvRecord{"1", "http://a/s/x"}));
  const std::optional<BatchItem> second = source.next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->line.text, "");
  EXPECT_EQ(std::any_cast<CsvRecord>(second->payload), CsvRecord{"2"});
  EXPECT_FALSE(source.next());

  // Row 3 counts the header as row 1; its over-long field turns it into an unreadable item whose
  // payload has the header's two fields like the others, and reading goes on to row 4.
  std::istringstream wide("id,link\n1,http://a/s/x\n2," + std::string(MaxCsvFieldBytes + 1, 'x') + "\n3,http://a/s/y\n");
  CsvLinkSource rows(wide);
  ASSERT_TRUE(rows.start(""));
  std::vector<std::string> readings;
  while (const std::optional<BatchItem> item = rows.next()) {
    readings.push_back(item->line.text + "|" + item->line.unreadable);
    EXPECT_EQ(std::any_cast<CsvRecord>(item->payload).size(), 2u) << "every record keeps its place as the header's fields";
  }
  EXPECT_EQ(readings, (std::vector<std::string>{"http://a/s/x|", "|row 3 of the CSV has a field longer than 65536 bytes",
                                                "http://a/s/y|"}));

  std::istringstream unnamed("id,link\n");
  CsvLinkSource wrong(unnamed);
  // start() fails when the named column is absent, and error() tells why.
  EXPECT_FALSE(wrong.start("address"));
  EXPECT_EQ(wrong.error(), "no column named \"address\" in the header");
}

// A record's texts count towards the memory of the results a batch holds
// back, however long its other fields are.
TEST(CsvLinksTest, ARecordSaysHowMuchItsFieldsHold) {
  const std::string note(10'000, 'n');
  std::istringstream in("link,note\nhttp://a/s/x," + note + "\n");
  CsvLinkSource source(in);
  ASSERT_TRUE(source.start(""));
  const std::optional<BatchItem> item = source.next();
  ASSERT_TRUE(item);
  // The lower bound counts the note's bytes plus two string objects; the upper bound of 20000
  // keeps the long field from being counted twice.
  EXPECT_GE(item->payloadBytes, note.size() + 2 * sizeof(std::string));
  EXPECT_LT(item->payloadBytes, 2 * note.size());
}

}  // namespace
}  // namespace drovane
