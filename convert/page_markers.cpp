#include "convert/page_markers.h"

#include <cstdint>

namespace drovane {
namespace {

bool belongsTo(int code, CharClass charClass) {
  const bool digit = code >= '0' && code <= '9';
  if (charClass == CharClass::Digit) return digit;
  return digit || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

}  // namespace

int scanRun(std::string_view page, int start, CharClass charClass) {
  if (start < 1) return 0;
  int run = 0;
  // Same result as probing midText(page, start + run, 1) with charCode, byte by
  // byte, without building a one-byte text per probe.
  for (std::int64_t index = std::int64_t{start} - 1; index < static_cast<std::int64_t>(page.size()); ++index) {
    if (!belongsTo(charCode(page.substr(static_cast<std::size_t>(index), 1)), charClass)) break;
    ++run;
  }
  return run;
}

}  // namespace drovane
