#include "formats/csv_records.h"
#include "text/byte_order_mark.h"

namespace drovane {
namespace {

bool needsQuotes(std::string_view field) {
  if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  // At the start of a file it would be read as a byte-order mark and dropped.
  if (field.starts_with(Utf8ByteOrderMark)) return true;
  return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

void appendField(std::string& line, std::string_view field) {
  if (!needsQuotes(field)) {
    line.append(field);
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

std::string csvLine(const std::vector<std::string_view>& fields) {
  // A lone empty field would make a blank line, which holds no record.
  if (fields.size() == 1 && fields.front().empty()) return "\"\"\r\n";
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    appendField(line, fields[i]);
  }
  return line + "\r\n";
}

}  // namespace drovane
