// Feeds arbitrary pages to both conversions and checks each outcome against a
// model written from the marker rules: first occurrence on a character
// boundary, after the tenth byte, value = the run of allowed bytes after it,
// which converts only when it is not longer than LongestMarkerValue.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "convert/conversions.h"
#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/reference_find_text.h"

namespace {

using drovane::Text;

void check(bool condition) {
  if (!condition) std::abort();
}

bool allowed(char c, bool lettersToo) {
  if (c >= '0' && c <= '9') return true;
  return lettersToo && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

std::optional<Text> modelValue(std::string_view page, std::string_view marker, bool lettersToo) {
  const int position = drovane::testing::referenceFindText(page, marker);
  if (position <= 10) return std::nullopt;
  Text value;
  for (std::size_t i = static_cast<std::size_t>(position - 1) + marker.size(); i < page.size() && allowed(page[i], lettersToo); ++i) {
    value += page[i];
  }
  if (value.empty() || value.size() > drovane::LongestMarkerValue) return std::nullopt;
  return value;
}

std::optional<Text> linkOf(const drovane::ConversionResult& result) {
  check(!std::holds_alternative<drovane::EmptyInput>(result));
  if (const auto* converted = std::get_if<drovane::Converted>(&result)) return converted->link;
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const Text page = drovane::bytesToText(std::string_view(body));
  drovane::testing::FakeFetcher fetcher(drovane::FetchOutcome{body, drovane::FetchFailure::None, 200});

  const auto code = modelValue(page, drovane::ShortUrlMarker, true);
  const auto expectedShort = code ? std::optional(drovane::makeShortLink(*code)) : std::nullopt;
  check(linkOf(drovane::convertLongToShort("http://share.test/share/link", fetcher)) == expectedShort);

  const auto id = modelValue(page, drovane::ShareIdMarker, false);
  const auto key = modelValue(page, drovane::UserKeyMarker, false);
  const auto expectedLong = id && key ? std::optional(drovane::makeLongLink(*id, *key)) : std::nullopt;
  check(linkOf(drovane::convertShortToLong("http://share.test/s/x", fetcher)) == expectedLong);
  return 0;
}
