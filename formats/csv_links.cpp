/*
 * Picks a CSV header's link column and turns each later record into a batch item: the link is that
 * column's field, and the code is the link's own or else that of a column with a code name. start
 * is meant to run before next, because next takes every record it reads as data.
 */
#include "formats/csv_links.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "convert/extraction_code.h"
#include "text/ascii_text.h"

namespace drovane {
namespace {

// Lower case, no spaces around, and "_" or "-" read as a space.
std::string normalName(std::string_view name) {
  std::string normal;
  // asciiLower applies only to characters other than "_" and "-"; for example, " Short_URL "
  // becomes "short url".
  for (char c : trimAsciiBlanks(name)) normal += (c == '_' || c == '-') ? ' ' : asciiLower(c);
  return normal;
}

std::optional<std::size_t> findColumn(const CsvRecord& header, auto&& matches) {
  const auto it = std::find_if(header.begin(), header.end(), matches);
  if (it == header.end()) return std::nullopt;
  return static_cast<std::size_t>(it - header.begin());
}

std::optional<std::size_t> columnNumber(std::string_view wanted) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  // Text that is not all digits, such as "2a" or "-1", is not a number and is looked up as a name
  // instead.
  if (error != std::errc() || end != wanted.data() + wanted.size()) return std::nullopt;
  return number;
}

std::optional<std::size_t> columnNamedAny(const CsvRecord& header, const auto& names) {
  return findColumn(header, [&names](const std::string& name) {
    return std::find(names.begin(), names.end(), normalName(name)) != names.end();
  });
}

// When no column has one of those names, the first column, index 0, is used, with no error.
LinkColumn defaultColumn(const CsvRecord& header) { return {columnNamedAny(header, LinkColumnNames).value_or(0), {}}; }

std::string fieldOr(const CsvRecord& fields, std::optional<std::size_t> column) {
  // A record too short to reach the column, or no column at all, gives an empty field instead of
  // an out-of-range read.
  return column && *column < fields.size() ? fields[*column] : std::string();
}

// A link's own code wins over its row's.
std::string codeOfRow(std::string_view link, const CsvRecord& fields, std::optional<std::size_t> codeColumn) {
  std::string own = codeInLink(link);
  // The row's code field is trimmed of ASCII blanks; a code found in the link is used as
  // codeInLink returns it.
  return own.empty() ? std::string(trimAsciiBlanks(fieldOr(fields, codeColumn))) : own;
}

// What a record holds on the heap, as the batch counts it.
std::size_t heapBytesOf(const CsvRecord& record) {
  // Capacity rather than size is counted, both for the vector's slots and for each field.
  std::size_t bytes = record.capacity() * sizeof(std::string);
  for (const std::string& field : record) bytes += field.capacity();
  return bytes;
}

}  // namespace

LinkColumn chooseLinkColumn(const CsvRecord& header, std::string_view wanted) {
  if (wanted.empty()) return defaultColumn(header);
  if (const std::optional<std::size_t> number = columnNumber(wanted)) {
    // The number is 1-based: "3" on a 5-column header gives index 2, while "0" or "6" gives the
    // error.
    if (*number >= 1 && *number <= header.size()) return {*number - 1, {}};
    return {std::nullopt, "column " + std::string(wanted) + " is not among the header's " +
                              std::to_string(header.size()) + " columns"};
  }
  const std::string normal = normalName(wanted);
  const auto named = [&](const std::string& name) { return normalName(name) == normal; };
  if (const std::optional<std::size_t> index = findColumn(header, named)) return {index, {}};
  return {std::nullopt, "no column named \"" + std::string(wanted) + "\" in the header"};
}

CsvLinkSource::CsvLinkSource(std::istream& in) : reader_(in) {}

bool CsvLinkSource::start(std::string_view wantedColumn) {
  std::optional<CsvRow> header = reader_.next();
  // A read error makes start fail; an input with no record at all succeeds with an empty header.
  if (!reader_.error().empty()) return false;
  if (!header) return true;
  rowNumber_ = 1;
  if (!header->overLimit.empty()) {
    columnError_ = "the header has " + header->overLimit;
    return false;
  }
  header_ = std::move(header->fields);
  const LinkColumn column = chooseLinkColumn(header_, wantedColumn);
  columnError_ = column.error;
  // column_ falls back to 0 when no column was chosen, and the false result carries the failure.
  column_ = column.index.value_or(0);
  codeColumn_ = columnNamedAny(header_, CodeColumnNames);
  return column.index.has_value();
}

std::optional<BatchItem> CsvLinkSource::next() {
  std::optional<CsvRow> record = reader_.next();
  if (!record) return std::nullopt;
  ++rowNumber_;
  // The row is counted before the limit check, so the report names this record: the first record
  // after the header is row 2.
  if (!record->overLimit.empty()) return overLimitRow(record->overLimit);
  CsvRecord& fields = record->fields;
  InputLine line{.text = fieldOr(fields, column_)};
  line.extractionCode = codeOfRow(line.text, fields, codeColumn_);
  const std::size_t bytes = heapBytesOf(fields);
  return BatchItem{std::move(line), std::move(fields), bytes};
}

// A record too big to keep stands in the output as empty fields, as many as
// the header has, and fails with the reason and its row.
BatchItem CsvLinkSource::overLimitRow(const std::string& why) const {
  InputLine line;
  line.unreadable = "row " + std::to_string(rowNumber_) + " of the CSV has " + why;
  CsvRecord empty(header_.size());
  const std::size_t bytes = heapBytesOf(empty);
  return BatchItem{std::move(line), std::move(empty), bytes};
}

// A column error set by start comes before the reader's error.
std::string CsvLinkSource::error() const { return columnError_.empty() ? reader_.error() : columnError_; }

}  // namespace drovane
