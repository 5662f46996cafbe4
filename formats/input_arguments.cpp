/*
 * Hands out the command-line inputs in order, each once, with "-" marking standard input's turn;
 * no arguments means one implicit "-".
 */
#include "formats/input_arguments.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace drovane {
namespace {

constexpr std::string_view StandardInput = "-";

}  // namespace

InputArguments::InputArguments(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
  if (arguments_.empty()) arguments_.emplace_back(StandardInput);
}

std::optional<InputArguments::Turn> InputArguments::next() {
  if (next_ == arguments_.size()) return std::nullopt;
  // Moved out, since each argument is handed out only once.
  std::string& argument = arguments_[next_++];
  if (argument == StandardInput) return Turn{true};
  return Turn{false, std::move(argument)};
}

std::optional<std::size_t> InputArguments::countWithoutStandardInput() const {
  // Also nothing when no arguments were given, since the constructor added "-".
  if (std::find(arguments_.begin(), arguments_.end(), StandardInput) != arguments_.end()) return std::nullopt;
  return arguments_.size();
}

}  // namespace drovane
