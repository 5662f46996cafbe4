/*
 * Builds a batch window's starting rows from pasted text or a file. Pasted text and non-CSV files
 * go through the link finder, CSV files through their records, and both end in readAll, which
 * gives each row its link's direction and stops at MaxBatchRows.
 */
#include "ui/batch/batch_rows_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "convert/share_link_finder.h"
#include "formats/batch_input.h"
#include "ui/batch/file_names.h"

namespace drovane {
namespace {

BatchRow rowOf(BatchItem item) {
  const std::optional<Direction> direction = directionOfLink(item.line.text);
  return {std::move(item), direction};
}

std::string tooManyRows() { return "more than " + std::to_string(MaxBatchRows) + " links"; }

BatchRows readAll(BatchInput& input) {
  // Starts from any error the input met on opening, so that error leaves the loop unrun and gives
  // no rows.
  BatchRows read{{}, input.header(), input.error()};
  while (read.error.empty()) {
    std::optional<BatchItem> item = input.next();
    if (!item) break;
    // Checked before the push, so exactly MaxBatchRows rows stay and the error is set only when
    // one more link exists.
    if (read.rows.size() == MaxBatchRows) {
      read.error = tooManyRows();
      break;
    }
    read.rows.push_back(rowOf(std::move(*item)));
  }
  // Picks up an error the input met while reading; a too-many error set above is kept instead.
  if (read.error.empty()) read.error = input.error();
  return read;
}

BatchRows rowsFoundIn(std::istream& in) {
  BatchInput input({}, in, BatchInput::LinkReading::FoundInText);
  return readAll(input);
}

}  // namespace

// Pasted text goes through the very finder that reads a file, so that the
// two give the same rows.
BatchRows rowsFoundInText(std::string_view text) {
  std::istringstream in{std::string(text)};
  return rowsFoundIn(in);
}

bool isBatchText(std::string_view text) { return findShareLinks(text).size() > 1; }

BatchRows rowsOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, {}, std::strerror(errno)};
  if (isCsvFileName(file)) {
    BatchInput input(in, "");
    return readAll(input);
  }
  return rowsFoundIn(in);
}

}  // namespace drovane
