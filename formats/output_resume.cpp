/*
 * Checks an existing output file against the input before a run is resumed. Scan takes one input
 * per record through keep, judges the record against it, counts records and failures, and passes
 * any result to the callback. lines reads plain and JSON files through one fixed buffer. csv feeds
 * fixed-size blocks to a CsvParser and judges records only at line ends. kept_.bytes stops at the
 * end of the last complete record, ready to be passed to OutputFile::keepFirst. Any mismatch ends
 * the scan, and mismatch_ becomes the reason given.
 */
#include "formats/output_resume.h"

#include <fstream>

#include "formats/csv_result.h"
#include "formats/json_line.h"

namespace drovane {
namespace {

enum class LineRead { Whole, Torn, TooLong, End };

// Bounds only the memory of each read; the parser joins records that span blocks.
constexpr std::size_t ResumeBlockBytes = 64 * 1024;

// Reads a file's lines, each up to MaxOutputRecordBytes, into one buffer.
class OutputLines {
 public:
  // getline stores at most size minus one bytes, here MaxOutputRecordBytes plus one, so an
  // over-long line still shows as longer than the limit.
  explicit OutputLines(std::istream& in) : in_(in), buffer_(MaxOutputRecordBytes + 2, '\0') {}

  // The next line without its LF, valid until the next call.
  LineRead next(std::string_view& line) {
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    const bool ended = in_.eof();
    const bool full = in_.fail() && !ended && got > 0;
    // When a line ends normally, gcount counts its LF, which is taken off: abc followed by LF
    // gives 4, so the line is abc. At end of file or on a full buffer, no LF was read.
    line = std::string_view(buffer_.data(), got - (!ended && !full ? 1 : 0));
    // full means the buffer filled before any LF. A line of exactly the limit plus one bytes still
    // ends at its LF, and the size check catches it.
    if (full || line.size() > MaxOutputRecordBytes) return LineRead::TooLong;
    // A last piece with no LF is torn: it is not counted and its bytes are not kept.
    if (ended) return line.empty() ? LineRead::End : LineRead::Torn;
    return LineRead::Whole;
  }

 private:
  std::istream& in_;
  std::string buffer_;
};

class Scan {
 public:
  Scan(const OutputLayout& layout, const std::function<std::optional<BatchItem>()>& nextInput,
       const KeptResult& keptResult)
      : layout_(layout), nextInput_(nextInput), keptResult_(keptResult) {}

  ResumeCheck lines(std::istream& file) {
    OutputLines reader(file);
    std::string_view line;
    // Reading stops at End or Torn, so a torn tail never adds to kept_.bytes.
    for (LineRead read = reader.next(line); read != LineRead::End && read != LineRead::Torn; read = reader.next(line)) {
      if (read == LineRead::TooLong) return refuse("line " + std::to_string(kept_.records + 1) + " is too long");
      const bool json = layout_.form == OutputForm::Json;
      if (!keep(
              [&](const BatchItem& input) {
                return json ? judgeJsonLine(line, input.line, layout_) : judgePlainLine(line);
              },
              [&](const BatchItem&) { return json ? resultInJsonLine(line) : resultInPlainLine(line); })) {
        return refusal();
      }
      // One byte is added for the LF that getline consumed.
      kept_.bytes += line.size() + 1;
    }
    return {kept_, {}};
  }

  // Read in blocks, not lines: a record the tool writes may be far longer
  // than any line limit. Records are judged once a line end closes them, so
  // that a record torn after its CR still counts as torn.
  ResumeCheck csv(std::istream& file, const CsvRecord& inputHeader) {
    // A record may hold the input's fields plus the result columns.
    CsvParser parser(MaxCsvRecordFields + csvResultColumnCount(layout_));
    std::string block(ResumeBlockBytes, '\0');
    std::uint64_t read = 0;
    // The last read comes up short and fails, but its gcount bytes are still processed; the loop
    // ends once a read yields nothing.
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0) {
      std::string_view rest(block.data(), static_cast<std::size_t>(file.gcount()));
      while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        // Each piece runs to and includes one LF, or to the block's end.
        const std::string_view piece = rest.substr(0, lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
        rest.remove_prefix(piece.size());
        read += piece.size();
        if (!parser.feed(piece)) return refuse("it is not CSV output of this tool");
        // Records are judged only after an LF that falls between records. An LF inside a quoted
        // field leaves the parser mid-record, and judging waits.
        if (lineEnd == std::string_view::npos || !parser.betweenRecords()) continue;
        if (!judgeReady(parser, inputHeader)) return refusal();
        // The kept length moves only at record boundaries, so a trailing record torn after its CR
        // is cut off.
        kept_.bytes = read;
      }
    }
    return {kept_, {}};
  }

 private:
  // Judges the records that the last line end closed, the header first.
  bool judgeReady(CsvParser& parser, const CsvRecord& inputHeader) {
    // Takes every record the last line end completed.
    for (std::optional<CsvRow> record = parser.take(); record; record = parser.take()) {
      if (!record->overLimit.empty()) {
        mismatch_ = "record " + std::to_string(kept_.records + 1) + " has " + record->overLimit;
        return false;
      }
      // The first record must be the output header; each one after it consumes one input.
      if (!headerSeen_) {
        headerSeen_ = true;
        if (!matchesOutputHeader(record->fields, inputHeader)) {
          mismatch_ = headerMismatch(record->fields, inputHeader);
          return false;
        }
      } else if (!keep([&](const BatchItem& input) { return judgeCsvRecord(record->fields, input.payload, layout_); },
                       [&](const BatchItem& input) { return resultInCsvRecord(record->fields, input.payload); })) {
        return false;
      }
    }
    return true;
  }

  // A file written before results had a code column cannot take records
  // that have one: it is refused, and says so.
  std::string headerMismatch(const CsvRecord& header, const CsvRecord& inputHeader) const {
    // A header that matches once the code columns are left out is told apart from one that is
    // simply foreign.
    if (csvLine({header.begin(), header.end()}) != csvHeaderLineWithoutCodes(inputHeader, layout_)) {
      return "its header is not this run's";
    }
    return "it has no code column: an older drovane-cli wrote it";
  }

  bool matchesOutputHeader(const CsvRecord& header, const CsvRecord& inputHeader) const {
    return csvLine({header.begin(), header.end()}) == csvHeaderLine(inputHeader, layout_);
  }

  template <typename Judge, typename Result>
  bool keep(Judge&& judge, Result&& resultOf) {
    std::optional<BatchItem> input = nextInput_();
    if (!input) {
      mismatch_ = "it holds more records than the input has links";
      return false;
    }
    const RecordVerdict verdict = judge(*input);
    if (verdict == RecordVerdict::Mismatch) {
      mismatch_ = "record " + std::to_string(kept_.records + 1) + " is not the output of input " +
                  std::to_string(kept_.records + 1);
      return false;
    }
    ++kept_.records;
    if (verdict == RecordVerdict::Failure) ++kept_.failures;
    if (keptResult_) {
      // resultOf may give nothing; a plain failure, for instance, reports no result.
      if (const std::optional<LinkReport> result = resultOf(*input)) keptResult_(input->line, *result);
    }
    return true;
  }

  ResumeCheck refuse(std::string why) {
    mismatch_ = std::move(why);
    return refusal();
  }
  // With kept empty, the caller does not resume.
  ResumeCheck refusal() const { return {std::nullopt, mismatch_}; }

  const OutputLayout& layout_;
  // These are references, so a Scan must not outlive the arguments it was built from.
  const std::function<std::optional<BatchItem>()>& nextInput_;
  const KeptResult& keptResult_;
  KeptOutput kept_;
  bool headerSeen_ = false;  // CSV
  std::string mismatch_;
};

}  // namespace

ResumeCheck checkOutputToResume(const std::filesystem::path& path, const OutputLayout& layout,
                                const CsvRecord& inputHeader,
                                const std::function<std::optional<BatchItem>()>& nextInput,
                                const KeptResult& keptResult) {
  // Binary mode keeps CR bytes in lines and makes byte counts match the offsets that keepFirst
  // cuts at.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::error_code error;
    // A missing file is an empty output with nothing kept; any other open failure, or an error
    // while checking existence, refuses.
    if (!std::filesystem::exists(path, error) && !error) return {KeptOutput{}, {}};
    return {std::nullopt, "it cannot be read"};
  }
  Scan scan(layout, nextInput, keptResult);
  return layout.form == OutputForm::Csv ? scan.csv(file, inputHeader) : scan.lines(file);
}

}  // namespace drovane
