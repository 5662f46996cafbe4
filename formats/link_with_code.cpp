/*
 * Joins a link and its extraction code with a label, and splits such a line back at the last
 * CodeLabel it holds.
 */
#include "formats/link_with_code.h"

namespace drovane {

std::string linkWithCode(std::string_view link, std::string_view code, std::string_view label) {
  std::string line(link);
  if (!code.empty()) line.append(label).append(code);
  return line;
}

std::string_view linkOfLineWithCode(std::string_view line) {
  const std::size_t label = line.rfind(CodeLabel);
  return label == std::string_view::npos ? line : line.substr(0, label);
}

}  // namespace drovane
