// Taking up an interrupted run's output file again. The file's complete
// records are read in order against the input's records from the start:
// each must be the output of the input at its position (JSON lines and CSV
// records name their input; a plain line can only be a link or empty, so
// there only the count is checked). A torn last record, cut off before its
// line end, does not count. The run then converts only the inputs after the
// kept records and appends their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "batch/batch_item.h"
#include "formats/input_lines.h"
#include "formats/output_records.h"

namespace drovane {

// A plain or JSON line is at most this long; a longer one cannot be this
// tool's output. The longest the tool writes is a JSON line of an input
// line at the reader's limit whose every byte is escaped (six bytes each:
// \u001F), with its reason and link (each far shorter than 64 KiB) beside it.
// CSV records are read back with the CSV reader's own limits on fields,
// which are the writer's too: the input's fields are written back as they
// came, and the result columns are short.
inline constexpr std::size_t MaxOutputRecordBytes = 1024 * 1024;
static_assert(6 * (LineReader::MaxLineBytes + 1) + 64 * 1024 <= MaxOutputRecordBytes);

struct KeptOutput {
  std::uint64_t bytes = 0;        // the complete records' length; what follows is torn
  std::size_t records = 0;        // inputs whose records are kept
  std::size_t failures = 0;       // of those, the ones that failed (see isFailure)
};

struct ResumeCheck {
  std::optional<KeptOutput> kept;  // nothing when the file does not match the input
  std::string error;               // why it does not
};

// A kept record's input and the result it reports (with no input).
using KeptResult = std::function<void(const InputLine& input, const LinkReport& result)>;

// Reads the file at path (a missing file is an empty one), taking one input
// from nextInput per record kept, and handing each kept record's result to
// keptResult when one is given (a plain line's only when it converted: a
// plain failure does not say why). For CSV, inputHeader is
// the input's header, whose output header must open the file. Changes
// nothing.
ResumeCheck checkOutputToResume(const std::filesystem::path& path, const OutputLayout& layout,
                                const CsvRecord& inputHeader,
                                const std::function<std::optional<BatchItem>()>& nextInput,
                                const KeptResult& keptResult = {});

}  // namespace drovane
