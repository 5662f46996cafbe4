#include "formats/batch_input.h"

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
  if (links_ || found_) {
    std::optional<InputLine> line = links_ ? links_->next() : found_->next();
    if (!line) return std::nullopt;
    return BatchItem{std::move(*line)};
  }
  if (!started_) return std::nullopt;
  return csv_->next();
}

std::optional<std::size_t> BatchInput::knownCount() const {
  return links_ ? links_->knownCount() : std::nullopt;
}

const CsvRecord& BatchInput::header() const {
  static const CsvRecord none;
  return csv_ ? csv_->header() : none;
}

std::string BatchInput::error() const {
  if (csv_) return csv_->error();
  return links_ ? links_->error() : found_->error();
}

}  // namespace drovane
