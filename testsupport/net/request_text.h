// Reading a raw HTTP request the way a test wants to check it: its request
// line and its header lines, exactly as they came, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drovane::testing {

// The lines before the blank line, without their CR LF; the request line
// first. A request without a blank line gives the lines it has.
inline std::vector<std::string> requestLines(std::string_view request) {
  std::vector<std::string> lines;
  while (!request.empty()) {
    const std::size_t end = request.find("\r\n");
    if (end == 0 || end == std::string_view::npos) break;
    lines.emplace_back(request.substr(0, end));
    request.remove_prefix(end + 2);
  }
  return lines;
}

inline std::string requestLine(std::string_view request) {
  const std::vector<std::string> lines = requestLines(request);
  return lines.empty() ? std::string() : lines.front();
}

// Every header line whose name is name (compared without regard to case),
// e.g. headersNamed(request, "Cookie") -> {"Cookie: a=1"}.
inline std::vector<std::string> headersNamed(std::string_view request, std::string_view name) {
  std::vector<std::string> found;
  const std::vector<std::string> lines = requestLines(request);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.size() <= name.size() || line[name.size()] != ':') continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      same = (line[k] | 0x20) == (name[k] | 0x20);
    }
    if (same) found.push_back(lines[i]);
  }
  return found;
}

}  // namespace drovane::testing
