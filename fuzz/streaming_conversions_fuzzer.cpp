// Differential check of the conversions that read a page as it arrives: a
// random page, handed over in chunks cut at random places (inside two-byte
// characters, markers and values alike) or one byte at a time, must convert
// exactly as the same page handed over whole, failure cause and marker
// included (a scan that stops at a value too long included); no link it
// makes may hold a value longer than LongestMarkerValue; and the values the
// scan reads must be those the rules give for the whole page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/conversions.h"
#include "convert/link_forms.h"
#include "convert/marker_scan.h"
#include "fuzz/fuzz_input.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/reference_marker_values.h"

namespace {

using namespace drovane;

void check(bool condition) {
  if (!condition) std::abort();
}

// Chunk sizes from 1 to 64 drawn from the seed; a seed divisible by 4 gives
// one byte at a time.
std::vector<std::size_t> chunkSizes(std::uint32_t seed) {
  if (seed % 4 == 0) return {1};
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 16; ++i) {
    seed = seed * 1664525u + 1013904223u;
    sizes.push_back(1 + (seed >> 24) % 64);
  }
  return sizes;
}

// Hands the page over in chunks of the sizes given, over and over, until
// the receiver wants no more.
class ChunkingFetcher : public PageFetcher {
 public:
  ChunkingFetcher(std::string page, std::vector<std::size_t> sizes) : page_(std::move(page)), sizes_(std::move(sizes)) {}

  FetchOutcome fetch(std::string_view) override { return FetchOutcome{page_, FetchFailure::None, 200}; }

  FetchOutcome fetchInto(std::string_view, BodyReceiver& receiver) override {
    FetchOutcome outcome{{}, FetchFailure::None, 200};
    std::size_t at = 0;
    for (std::size_t i = 0; at < page_.size() && !outcome.stoppedEarly; ++i) {
      const std::string_view chunk = std::string_view(page_).substr(at, sizes_[i % sizes_.size()]);
      at += chunk.size();
      outcome.stoppedEarly = !receiver.receive(chunk);
    }
    return outcome;
  }

 private:
  std::string page_;
  std::vector<std::size_t> sizes_;
};

std::string describe(const ConversionResult& result) {
  if (std::holds_alternative<EmptyInput>(result)) return "empty";
  if (const auto* converted = std::get_if<Converted>(&result)) return "converted " + converted->link;
  const Failed& failed = std::get<Failed>(result);
  return "failed " + std::to_string(static_cast<int>(failed.cause)) + " " + std::string(failed.marker);
}

std::string describe(const std::vector<MarkerValue>& values) {
  std::string text;
  for (const MarkerValue& value : values) text += (value.found ? "+" : "-") + value.value + (value.tooLong ? "!|" : "|");
  return text;
}

// A converted link is at most as long as one built from values of the
// longest length a value may have.
bool withinTheBound(const ConversionResult& result) {
  const auto* converted = std::get_if<Converted>(&result);
  const std::string longest(LongestMarkerValue, '0');
  return !converted || converted->link.size() <= std::max(makeLongLink(longest, longest).size(),
                                                          makeShortLink(longest).size());
}

template <typename Convert>
void compareConversions(Convert convert, std::string_view link, const std::string& page,
                        const std::vector<std::size_t>& sizes) {
  testing::FakeFetcher whole = testing::FakeFetcher::serving(page);
  ChunkingFetcher chunked(page, sizes);
  const ConversionResult result = convert(link, chunked);
  check(describe(result) == describe(convert(link, whole)));
  check(withinTheBound(result));
}

void compareScanWithTheRules(const std::string& page, const std::vector<std::size_t>& sizes) {
  MarkerScan scan({{ShareIdMarker, CharClass::Digit}, {UserKeyMarker, CharClass::Digit}});
  ChunkingFetcher chunked(page, sizes);
  chunked.fetchInto("", scan);
  const std::vector<MarkerRead> reads{{ShareIdMarker, CharClass::Digit}, {UserKeyMarker, CharClass::Digit}};
  check(describe(testing::valuesUsed(scan.values())) ==
        describe(testing::valuesUsed(testing::referenceMarkerValues(page, reads))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::vector<std::size_t> sizes = chunkSizes(static_cast<std::uint32_t>(input.takeInt()));
  const std::string page(input.rest());
  compareConversions(convertShortToLong, "http://share.test/s/x", page, sizes);
  compareConversions(convertLongToShort, "http://share.test/share/link", page, sizes);
  compareScanWithTheRules(page, sizes);
  return 0;
}
