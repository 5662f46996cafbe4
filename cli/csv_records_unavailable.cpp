// The CSV records of a build without libcsv (the Windows build): every
// parse fails with a message that says so, and the tool refuses --csv.
#include "cli/csv_records.h"

namespace drovane {

bool csvAvailable() { return false; }

struct CsvParser::State {
  std::string error = "CSV is not available in this build of drovane-cli";
};

CsvParser::CsvParser(std::size_t) : state_(std::make_unique<State>()) {}
CsvParser::~CsvParser() = default;
bool CsvParser::feed(std::string_view) { return false; }
bool CsvParser::finish() { return false; }
std::optional<CsvRow> CsvParser::take() { return std::nullopt; }
bool CsvParser::hasReady() const { return false; }
bool CsvParser::betweenRecords() const { return true; }
const std::string& CsvParser::error() const { return state_->error; }

CsvReader::CsvReader(std::istream& in) : in_(in) {}
std::optional<CsvRow> CsvReader::next() { return std::nullopt; }

}  // namespace drovane
