// The rows a batch window starts from: the links found in pasted text, or
// in a file, before anything is fetched. A text file gives the links found
// in its text; a CSV file (by its name's ending ".csv") gives its records,
// each with its link from the column the command line takes by default.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv_records.h"
#include "ui/batch/batch_row.h"

namespace drovane {

// A window's table holds no more rows; a longer list is for the command
// line, which streams it.
inline constexpr std::size_t MaxBatchRows = 1'000'000;

struct BatchRows {
  std::vector<BatchRow> rows;
  // The columns a CSV of the results starts with: the CSV file's own
  // header, or "link" for links found in text, whose rows carry their link
  // as a record of one field.
  CsvRecord header;
  // Why the input could not be read whole (the rows read before it stay),
  // without the file's name; empty when it was.
  std::string error;
};

// The links found in text (GBK or UTF-8), each once, in the order they first
// stand: the very rows that a text file holding it gives, by the command
// line's finder (found_link_source.h). Past MaxBatchRows links the rows stop,
// and error says that there were more.
BatchRows rowsFoundInText(std::string_view text);

// Whether text handed to the main window (dropped on it) is for the batch
// window: it holds more than one share link. One link is the main window's
// own business.
bool isBatchText(std::string_view text);

BatchRows rowsOfFile(const std::filesystem::path& file);

}  // namespace drovane
