// A program's output taken apart into its lines, for comparing them one by
// one: each line without its LF; a last line without LF counts too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drovane::testing {

inline std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace drovane::testing
