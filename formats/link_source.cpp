/*
 * Yields links in order from the arguments. When an argument marks standard input, it switches to
 * that input's lines, then goes back to the remaining arguments once those lines run out.
 */
#include "formats/link_source.h"

#include <utility>

namespace drovane {

LinkSource::LinkSource(std::vector<std::string> arguments, std::istream& in)
    : arguments_(std::move(arguments)), input_(in) {}

std::optional<InputLine> LinkSource::next() {
  while (true) {
    if (readingInput_) {
      if (std::optional<InputLine> line = input_.next()) return line;
      readingInput_ = false;
    }
    std::optional<InputArguments::Turn> turn = arguments_.next();
    if (!turn) return std::nullopt;
    if (!turn->standardInput) return InputLine{std::move(turn->text)};
    // The loop goes round again and returns the first line of standard input, if there is one.
    readingInput_ = true;
  }
}

std::optional<std::size_t> LinkSource::knownCount() const { return arguments_.countWithoutStandardInput(); }

}  // namespace drovane
