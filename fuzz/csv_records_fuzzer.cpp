// Feeds arbitrary bytes to the CSV parser, whole and in pieces of a size the
// input picks, and checks that both give the same records (or the same
// error), that no field or record passes its limit, and that every record
// written back as a CSV line reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/csv_records.h"
#include "fuzz/fuzz_input.h"

namespace {

using drovane::CsvParser;
using drovane::CsvRow;
using drovane::CsvRecord;

void check(bool condition) {
  if (!condition) std::abort();
}

struct Parsed {
  std::vector<CsvRecord> records;
  std::string error;
};

Parsed parseInPieces(std::string_view text, std::size_t piece) {
  CsvParser parser;
  bool fine = true;
  for (std::size_t at = 0; fine && at < text.size(); at += piece) fine = parser.feed(text.substr(at, piece));
  if (fine) parser.finish();
  Parsed parsed;
  while (std::optional<CsvRow> record = parser.take()) parsed.records.push_back(std::move(record->fields));
  parsed.error = parser.error();
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  drovane::fuzzing::FuzzInput input(data, size);
  const std::size_t piece = 1 + static_cast<std::uint32_t>(input.takeInt()) % 64;
  const std::string_view text = input.rest();

  const Parsed whole = parseInPieces(text, text.size() + 1);
  const Parsed pieces = parseInPieces(text, piece);
  check(whole.error == pieces.error);
  if (!whole.error.empty()) return 0;
  check(whole.records == pieces.records);
  for (const CsvRecord& record : whole.records) {
    check(!record.empty() && record.size() <= drovane::MaxCsvRecordFields);
    for (const std::string& field : record) check(field.size() <= drovane::MaxCsvFieldBytes);
    const std::string line = drovane::csvLine({record.begin(), record.end()});
    const Parsed again = parseInPieces(line, line.size() + 1);
    check(again.error.empty() && again.records == std::vector<CsvRecord>{record});
  }
  return 0;
}
