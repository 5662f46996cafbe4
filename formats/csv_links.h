// The links of CSV input. Its first record is the header, naming the
// columns; each record after it is one input, whose link stands in the link
// column. A record too short to reach that column has no link and keeps its
// place with an empty one. A record over the reader's limits keeps its place
// too, as empty fields, and fails with its row number (the header is row 1).
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "formats/csv_records.h"
#include "batch/batch_item.h"

namespace drovane {

// The names of a link column, as found without --column.
inline constexpr std::array<std::string_view, 6> LinkColumnNames{"link",      "url",       "short link",
                                                          "long link", "short url", "long url"};

// The names of a column of extraction codes, whose field gives its row's
// link its code (unless the link carries its own, see extraction_code.h).
inline constexpr std::array<std::string_view, 4> CodeColumnNames{"code", "pwd", "提取码", "密码"};

// The 0-based link column of a header, or why there is none. `wanted` is a
// 1-based column number, or a column name (compared without regard to ASCII
// case or the spaces around it); empty means the first column named link,
// url, short link, long link, short url or long url (also with "_" or "-"
// for the space), else the first column.
struct LinkColumn {
  std::optional<std::size_t> index;
  std::string error;
};
LinkColumn chooseLinkColumn(const CsvRecord& header, std::string_view wanted);

class CsvLinkSource {
 public:
  explicit CsvLinkSource(std::istream& in);

  // Reads the header and picks the link column; false (see error()) when
  // the input is broken or has no such column. An input without any record
  // has an empty header, and no links.
  bool start(std::string_view wantedColumn);
  const CsvRecord& header() const { return header_; }

  // The next record's link and its code, with the record (a CsvRecord) as
  // its payload; nothing at the end or after an error. Not thread-safe.
  std::optional<BatchItem> next();

  // Why the input could not be read further; empty while it could.
  std::string error() const;

 private:
  BatchItem overLimitRow(const std::string& why) const;

  CsvReader reader_;
  CsvRecord header_;
  std::size_t rowNumber_ = 0;  // the last record read, counting the header
  std::size_t column_ = 0;
  std::optional<std::size_t> codeColumn_;
  std::string columnError_;
};

}  // namespace drovane
