/*
 * Wraps exactly one reader, chosen by the constructor: a link source over arguments and a stream,
 * or a CSV reader over a stream. Each call is forwarded to that reader. A CSV whose header did not
 * start yields no lines, and only the link source can know its count.
 */
#include "cli/batch_input.h"

namespace drovane {

BatchInput::BatchInput(std::vector<std::string> arguments, std::istream& in) {
  links_.emplace(std::move(arguments), in);
}

BatchInput::BatchInput(std::istream& in, std::string_view wantedColumn) {
  csv_.emplace(in);
  started_ = csv_->start(wantedColumn);
}

std::optional<InputLine> BatchInput::next() {
  if (links_) return links_->next();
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

std::string BatchInput::error() const { return csv_ ? csv_->error() : links_->error(); }

}  // namespace drovane
