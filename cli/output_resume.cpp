/*
 * Decides whether an output file can be taken up again, and how much of it to keep. Scan reads the
 * file through OutputLines, takes one input from nextInput for each record, and judges the record
 * against that input as success, failure or mismatch, counting kept records, failures and bytes. A
 * mismatch, an over-long line or a record beyond the last input refuses the file with a reason. A
 * torn last line is left out of the kept bytes so the caller can cut it off.
 */
#include "cli/output_resume.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace drovane {
namespace {

using Json = nlohmann::json;

enum class Verdict { Mismatch, Success, Failure };

enum class LineRead { Whole, Torn, TooLong, End };

// Reads a file's lines, each up to MaxOutputRecordBytes, into one buffer.
class OutputLines {
 public:
  // One byte more than a record may hold, plus the terminator getline stores, so an over-long line
  // shows either as a filled buffer or as a line longer than MaxOutputRecordBytes.
  explicit OutputLines(std::istream& in) : in_(in), buffer_(MaxOutputRecordBytes + 2, '\0') {}

  // The next line without its LF, valid until the next call.
  LineRead next(std::string_view& line) {
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    const bool ended = in_.eof();
    const bool full = in_.fail() && !ended && got > 0;
    // A line ended by LF counts that LF in gcount, so one byte is dropped; at end of file or with
    // a filled buffer there is none. For example, abc then LF gives 4 and the line abc, while a
    // final abc with no LF gives 3 and is Torn.
    line = std::string_view(buffer_.data(), got - (!ended && !full ? 1 : 0));
    if (full || line.size() > MaxOutputRecordBytes) return LineRead::TooLong;
    if (ended) return line.empty() ? LineRead::End : LineRead::Torn;
    return LineRead::Whole;
  }

 private:
  std::istream& in_;
  std::string buffer_;
};

// A plain line holds a converted link, or nothing for a failure.
Verdict judgePlain(std::string_view line) {
  if (line.empty()) return Verdict::Failure;
  const bool link = (line.starts_with("http://") || line.starts_with("https://")) &&
                    line.find_first_of(" ,\"{}\r\t") == std::string_view::npos;
  return link ? Verdict::Success : Verdict::Mismatch;
}

Verdict verdictOfOutcome(std::string_view name, const OutputLayout& layout) {
  // Goes back from the name to its outcome and asks isFailure, so the CSV rule for empty input
  // holds here too; a name that matches none is a mismatch.
  for (Outcome outcome : {Outcome::Converted, Outcome::EmptyInput, Outcome::Failed}) {
    LinkReport report;
    report.outcome = outcome;
    if (outcomeName(outcome) == name) return isFailure(report, layout) ? Verdict::Failure : Verdict::Success;
  }
  return Verdict::Mismatch;
}

// The line must be JSON, and begin as jsonLine begins it for this input
// (bytes that are not UTF-8 replaced): with its input, then its outcome.
// Checked without building the object, since a resume reads every kept line.
Verdict judgeJson(std::string_view line, const InputLine& input, const OutputLayout& layout) {
  // The input is serialised as dump writes it, replacing bytes that are not UTF-8, so it compares
  // byte for byte; for input a the start is {"input":"a","outcome":".
  const std::string start = "{\"input\":" + Json(input.text).dump(-1, ' ', false, Json::error_handler_t::replace) +
                            ",\"outcome\":\"";
  if (!line.starts_with(start) || !Json::accept(line)) return Verdict::Mismatch;
  const std::string_view outcome = line.substr(start.size(), line.find('"', start.size()) - start.size());
  return verdictOfOutcome(outcome, layout);
}

Verdict judgeCsv(const CsvRecord& record, const InputLine& input, const OutputLayout& layout) {
  const std::size_t inputFields = input.row.size();
  if (record.size() != inputFields + csvResultColumnCount(layout)) return Verdict::Mismatch;
  if (!std::equal(input.row.begin(), input.row.end(), record.begin())) return Verdict::Mismatch;
  // The link comes right after the input's fields, so the outcome is the next field: with a
  // two-field row it is field 3.
  return verdictOfOutcome(record[inputFields + 1], layout);
}

class Scan {
 public:
  Scan(const OutputLayout& layout, const std::function<std::optional<InputLine>()>& nextInput)
      : layout_(layout), nextInput_(nextInput) {}

  ResumeCheck lines(std::istream& file) {
    OutputLines reader(file);
    std::string_view line;
    // A torn last line ends the scan without being added to the bytes, so the caller cuts it off.
    for (LineRead read = reader.next(line); read != LineRead::End && read != LineRead::Torn; read = reader.next(line)) {
      if (read == LineRead::TooLong) return refuse("line " + std::to_string(kept_.records + 1) + " is too long");
      if (!keep([&](const InputLine& input) {
            return layout_.form == OutputForm::Json ? judgeJson(line, input, layout_) : judgePlain(line);
          })) {
        return refusal();
      }
      kept_.bytes += line.size() + 1;
    }
    return {kept_, {}};
  }

  ResumeCheck csv(std::istream& file, const CsvRecord& inputHeader) {
    CsvParser parser;
    std::optional<CsvRecord> header;
    std::uint64_t read = 0;
    OutputLines reader(file);
    std::string_view line;
    for (LineRead got = reader.next(line); got == LineRead::Whole || got == LineRead::TooLong; got = reader.next(line)) {
      // The LF the reader stripped is fed back, so the parser sees each line end the file had.
      if (got == LineRead::TooLong || !parser.feed(line) || !parser.feed("\n")) {
        return refuse("it is not CSV output of this tool");
      }
      read += line.size() + 1;
      for (std::optional<CsvRecord> record = parser.take(); record; record = parser.take()) {
        if (!header) {
          header = std::move(record);
          // The header is compared as csvLine writes it, against the header this run would write.
          if (!matchesOutputHeader(*header, inputHeader)) return refuse("its header is not this run's");
        } else if (!keep([&](const InputLine& input) { return judgeCsv(*record, input, layout_); })) {
          return refusal();
        }
      }
      // Bytes advance only at a record boundary, so a record spread over lines counts once its
      // last line is read, and a file ending inside one is cut back to the last whole record.
      if (parser.betweenRecords()) {
        kept_.bytes = read;
        recordsAtBoundary_ = kept_.records;
      }
    }
    // Inputs taken for records after the last whole one cannot be given back.
    if (kept_.records != recordsAtBoundary_) return refuse("its last records are torn inside a record");
    return {kept_, {}};
  }

 private:
  bool matchesOutputHeader(const CsvRecord& header, const CsvRecord& inputHeader) const {
    return csvLine({header.begin(), header.end()}) == csvHeaderLine(inputHeader, layout_);
  }

  template <typename Judge>
  bool keep(Judge&& judge) {
    // Each record takes exactly one input, in order, so record n pairs with input n as the message
    // says.
    std::optional<InputLine> input = nextInput_();
    if (!input) {
      mismatch_ = "it holds more records than the input has links";
      return false;
    }
    const Verdict verdict = judge(*input);
    if (verdict == Verdict::Mismatch) {
      mismatch_ = "record " + std::to_string(kept_.records + 1) + " is not the output of input " +
                  std::to_string(kept_.records + 1);
      return false;
    }
    ++kept_.records;
    if (verdict == Verdict::Failure) ++kept_.failures;
    return true;
  }

  ResumeCheck refuse(std::string why) {
    mismatch_ = std::move(why);
    return refusal();
  }
  ResumeCheck refusal() const { return {std::nullopt, mismatch_}; }

  const OutputLayout& layout_;
  const std::function<std::optional<InputLine>()>& nextInput_;
  KeptOutput kept_;
  std::size_t recordsAtBoundary_ = 0;  // CSV: records kept up to the last whole one
  std::string mismatch_;
};

}  // namespace

ResumeCheck checkOutputToResume(const std::filesystem::path& path, const OutputLayout& layout,
                                const CsvRecord& inputHeader,
                                const std::function<std::optional<InputLine>()>& nextInput) {
  // Binary, so the bytes counted are the file's own and the caller can cut it at kept.bytes.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::error_code error;
    // A missing file is resumed from nothing; any other failure to open refuses.
    if (!std::filesystem::exists(path, error) && !error) return {KeptOutput{}, {}};
    return {std::nullopt, "it cannot be read"};
  }
  Scan scan(layout, nextInput);
  return layout.form == OutputForm::Csv ? scan.csv(file, inputHeader) : scan.lines(file);
}

}  // namespace drovane
