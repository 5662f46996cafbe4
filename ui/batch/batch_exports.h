// What the batch window copies and saves of its table.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/csv_records.h"
#include "ui/batch/batch_row.h"

namespace drovane {

// The converted links, one a line (CR LF after each), in the rows' order,
// each followed by codeLabel and its extraction code when it has one (see
// formats/link_with_code.h): GBK's label for the clipboard, UTF-8's for a
// file, as the command line writes it.
std::string convertedLinksText(const std::vector<BatchRow>& rows, std::string_view codeLabel);
std::size_t convertedCount(const std::vector<BatchRow>& rows);

// The table as a spreadsheet pastes it: the column headers, then a line a
// row, fields separated by tabs, lines ended by CR LF. A tab or line break
// inside a field becomes a space, so that no field can split a row.
std::string tableText(const std::vector<BatchRow>& rows);

// The command line's CSV output for these rows: the input's header and
// records followed by the result columns.
std::string csvText(const CsvRecord& header, const std::vector<BatchRow>& rows);

enum class SaveForm { Text, Csv };
// TXT (the converted links) for any name but one ending in ".csv".
SaveForm saveFormOf(const std::filesystem::path& file);

}  // namespace drovane
