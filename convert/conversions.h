// The two link conversions. Each downloads the page the given link names and
// reads the other form's values out of the markers in it. Plain logic: no
// window, no messages; the caller decides what the user sees.
//
// A conversion is a scan of the page for its direction's markers, one fetch
// of the input as given into that scan, and the result read from the scan
// and the fetch's outcome. PageConversion holds those parts apart, so that
// a caller that starts its fetches elsewhere (a batch on a fetch loop) reads
// the same result as the calls that fetch here.
#pragma once

#include <string_view>

#include "convert/conversion_result.h"
#include "convert/link_direction.h"
#include "convert/marker_scan.h"
#include "net/fetch_outcome.h"
#include "net/page_fetcher.h"

namespace drovane {

class PageConversion {
 public:
  explicit PageConversion(Direction direction);

  // Where the page's body goes as it arrives.
  BodyReceiver& scan() { return scan_; }

  // The result, once the fetch into scan() ended with `page`.
  ConversionResult resultOf(const FetchOutcome& page) const;

 private:
  Direction direction_;
  MarkerScan scan_;
};

// Blank input (spaces only) gives EmptyInput without fetching: there is no
// page to fetch.
bool isBlankInput(std::string_view input);

// A short link to its long link. Blank input gives EmptyInput; otherwise the
// input is fetched exactly as given.
ConversionResult convertShortToLong(std::string_view input, PageFetcher& fetcher);

// A long link to its short link; the same rules.
ConversionResult convertLongToShort(std::string_view input, PageFetcher& fetcher);

}  // namespace drovane
