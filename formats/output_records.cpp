#include "formats/output_records.h"

#include "formats/json_line.h"

namespace drovane {

std::string outputRecord(const LinkReport& report, const std::any& payload, const OutputLayout& layout) {
  switch (layout.form) {
    case OutputForm::Plain: return report.link + "\n";
    case OutputForm::Json: return jsonLine(report) + "\n";
    case OutputForm::Csv: return csvResultRecord(report, payload, layout);
  }
  return report.link + "\n";
}

RecordVerdict judgePlainLine(std::string_view line) {
  if (line.empty()) return RecordVerdict::Failure;
  const bool link = (line.starts_with("http://") || line.starts_with("https://")) &&
                    line.find_first_of(" ,\"{}\r\t") == std::string_view::npos;
  return link ? RecordVerdict::Success : RecordVerdict::Mismatch;
}

std::optional<LinkReport> resultInPlainLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  return LinkReport{{}, Outcome::Converted, std::string(line), {}, 0};
}

}  // namespace drovane
