#include "formats/link_source.h"

#include <algorithm>
#include <utility>

namespace drovane {
namespace {

constexpr std::string_view StandardInput = "-";

}  // namespace

LinkSource::LinkSource(std::vector<std::string> arguments, std::istream& in)
    : arguments_(std::move(arguments)), input_(in) {
  if (arguments_.empty()) arguments_.emplace_back(StandardInput);
}

std::optional<InputLine> LinkSource::next() {
  while (true) {
    if (readingInput_) {
      if (std::optional<InputLine> line = input_.next()) return line;
      readingInput_ = false;
    }
    if (nextArgument_ == arguments_.size()) return std::nullopt;
    std::string& argument = arguments_[nextArgument_++];
    if (argument != StandardInput) return InputLine{std::move(argument), false};
    readingInput_ = true;
  }
}

std::optional<std::size_t> LinkSource::knownCount() const {
  if (std::find(arguments_.begin(), arguments_.end(), StandardInput) != arguments_.end()) return std::nullopt;
  return arguments_.size();
}

}  // namespace drovane
