#include "convert/page_markers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/text_search.h"

namespace drovane {
namespace {

// A marker that starts within the first ten bytes of a page does not count:
// the service's pages never begin with one, so such a hit is not a real page.
constexpr int kLowestMarkerPosition = 11;

// Small enough to stay in the processor's second-level cache while the zero
// byte and each marker are looked for in it.
constexpr std::size_t kScanSlice = std::size_t{256} << 10;

bool belongsTo(int code, CharClass charClass) {
  const bool digit = code >= '0' && code <= '9';
  if (charClass == CharClass::Digit) return digit;
  return digit || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

// Where each search first matches in the page's text, the bytes before its
// first zero byte; -1 where it does not. The page is taken slice by slice:
// the zero byte and every needle are looked for in a slice while it is in the
// cache, and the walk stops once every needle has matched.
std::vector<int> findAllBeforeZero(std::string_view page, std::vector<TextSearch>& searches) {
  std::vector<int> positions(searches.size(), -1);
  const auto allFound = [&] { return std::find(positions.begin(), positions.end(), -1) == positions.end(); };
  std::size_t textEnd = 0;
  bool zeroSeen = false;
  while (!zeroSeen && textEnd < page.size() && !allFound()) {
    const std::size_t sliceEnd = textEnd + std::min(kScanSlice, page.size() - textEnd);
    const void* zero = std::memchr(page.data() + textEnd, '\0', sliceEnd - textEnd);
    zeroSeen = zero != nullptr;
    textEnd = zeroSeen ? static_cast<std::size_t>(static_cast<const char*>(zero) - page.data()) : sliceEnd;
    for (std::size_t i = 0; i < searches.size(); ++i) positions[i] = searches[i].findWithin(page, textEnd);
  }
  return positions;
}

// The value after a marker found at position in page. Reading it in the page
// rather than its text gives the same value: the run ends at a zero byte.
MarkerValue valueAt(std::string_view page, int position, std::string_view marker, CharClass charClass) {
  if (position < kLowestMarkerPosition) return {};
  const std::int64_t valueStart = std::int64_t{position} + static_cast<std::int64_t>(marker.size());
  if (valueStart > static_cast<std::int64_t>(page.size())) return {true, Text()};
  const int start = static_cast<int>(valueStart);
  return {true, midText(page, start, scanRun(page, start, charClass))};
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

std::vector<MarkerValue> readValuesAfterMarkers(std::string_view page, std::initializer_list<MarkerRead> reads) {
  std::vector<TextSearch> searches;
  for (const MarkerRead& read : reads) searches.emplace_back(read.marker);
  const std::vector<int> positions = findAllBeforeZero(page, searches);
  std::vector<MarkerValue> values;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const MarkerRead& read = reads.begin()[i];
    values.push_back(valueAt(page, positions[i], read.marker, read.charClass));
  }
  return values;
}

}  // namespace drovane
