// CSV records (RFC 4180) read as they are needed, with bounded memory:
// fields in double quotes may hold commas, doubled quotes and line breaks;
// a record ends at a line end (LF, CR LF or CR) outside quotes; a UTF-8
// byte-order mark at the very start is skipped. Unquoted fields are kept
// exactly as written, spaces included. Blank lines hold no record and are
// skipped. A record that breaks a limit (a field too long, too many fields)
// is not kept, but read over to its end and reported in its place, so that
// one bad row does not end the reading.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/checked_input.h"

namespace drovane {

using CsvRecord = std::vector<std::string>;

inline constexpr std::size_t MaxCsvFieldBytes = 64 * 1024;
inline constexpr std::size_t MaxCsvRecordFields = 1024;

// A record as read: its fields, or why it was too big to keep.
struct CsvRow {
  CsvRecord fields;      // empty when overLimit is set
  std::string overLimit;  // "a field longer than 65536 bytes", or empty
  bool operator==(const CsvRow&) const = default;
};

// Parses CSV text handed to it in pieces of any size.
class CsvParser {
 public:
  // maxFields: the most fields a record may have and be kept.
  explicit CsvParser(std::size_t maxFields = MaxCsvRecordFields);
  ~CsvParser();
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;

  // Parses the bytes; records they complete become ready. False once the
  // text could not be parsed (see error()); nothing more is parsed then.
  bool feed(std::string_view bytes);
  // Ends the text: a last record without a line end becomes ready.
  bool finish();

  // The oldest ready record, taken out; nothing when none is ready.
  std::optional<CsvRow> take();
  bool hasReady() const;
  // True when the text so far ends with a whole record (or with none), not
  // inside one.
  bool betweenRecords() const;

  // What was wrong with the text; empty while nothing is.
  const std::string& error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The records of a stream, read a block at a time as they are asked for.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in);

  // The next record, or nothing at the end of the stream or after an error.
  std::optional<CsvRow> next();
  // Why reading or parsing the stream failed; empty while neither did.
  const std::string& error() const { return in_.error().empty() ? parser_.error() : in_.error(); }

 private:
  CheckedInput in_;
  std::string block_;  // the block being parsed
  CsvParser parser_;
  bool ended_ = false;
};

// The record as one line of CSV ending in CR LF, each field quoted only
// where it must be: when it holds a comma, a quote or a line end, or starts
// or ends with a space, starts with a byte-order mark, or is the record's
// only field and empty.
std::string csvLine(const std::vector<std::string_view>& fields);

}  // namespace drovane
