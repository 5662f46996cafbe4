#include "formats/batch_input.h"

#include "convert/extraction_code.h"

namespace drovane {

BatchInput::BatchInput(std::vector<std::string> arguments, std::istream& in, LinkReading reading) {
  if (reading == LinkReading::FoundInText) {
    found_.emplace(std::move(arguments), in);
  } else {
    links_.emplace(std::move(arguments), in);
  }
}

BatchInput::BatchInput(std::istream& in, std::string_view wantedColumn) {
  csv_.emplace(in);
  started_ = csv_->start(wantedColumn);
}

std::optional<BatchItem> BatchInput::next() {
  if (links_) {
    std::optional<InputLine> line = links_->next();
    if (!line) return std::nullopt;
    // A link given one a line carries its code only in itself.
    line->extractionCode = codeInLink(line->text);
    return BatchItem{std::move(*line)};
  }
  if (found_) return foundItem();
  if (!started_) return std::nullopt;
  return csv_->next();
}

std::optional<std::size_t> BatchInput::knownCount() const {
  return links_ ? links_->knownCount() : std::nullopt;
}

// A link found in text stands in a CSV of results as a record of one
// field, under FoundLinksHeader.
std::optional<BatchItem> BatchInput::foundItem() {
  std::optional<InputLine> line = found_->next();
  if (!line) return std::nullopt;
  CsvRecord record{line->text};
  const std::size_t bytes = sizeof(std::string) + record.front().capacity();
  return BatchItem{std::move(*line), std::move(record), bytes};
}

const CsvRecord& BatchInput::header() const {
  static const CsvRecord none;
  static const CsvRecord foundLinksHeader{"link"};
  if (found_) return foundLinksHeader;
  return csv_ ? csv_->header() : none;
}

std::string BatchInput::error() const {
  if (csv_) return csv_->error();
  return links_ ? links_->error() : found_->error();
}

}  // namespace drovane
