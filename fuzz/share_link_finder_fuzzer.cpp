// Feeds arbitrary text to the finding of share links and checks what is
// found: printable ASCII within the longest link, each in order and once,
// standing in the text where it is said to; and each found link, alone, is
// found again whole (it ends where its form ends).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "convert/share_link_finder.h"

namespace {

using drovane::FoundLink;

void check(bool condition) {
  if (!condition) std::abort();
}

bool isPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unordered_set<std::string> seen;
  std::size_t previousEnd = 0;
  for (const FoundLink& found : drovane::findShareLinks(text)) {
    check(previousEnd <= found.start && found.start < found.end && found.end <= text.size());
    check(found.end - found.start <= drovane::LongestFoundLink && found.link.size() <= found.end - found.start);
    check(isPrintableAscii(found.link));
    check(seen.insert(found.link).second);
    const auto alone = drovane::findShareLinks(found.link);
    check(alone.size() == 1 && alone[0].link == found.link && alone[0].end == found.link.size());
    previousEnd = found.end;
  }
  return 0;
}
