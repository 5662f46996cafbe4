// The two link conversions. Each downloads the page the given link names and
// reads the other form's values out of the markers in it. Plain logic: no
// window, no messages; the caller decides what the user sees.
#pragma once

#include <string_view>

#include "convert/conversion_result.h"
#include "net/page_fetcher.h"

namespace drovane {

// A short link to its long link. Blank input (spaces only) gives EmptyInput
// without fetching; otherwise the input is fetched exactly as given.
ConversionResult convertShortToLong(std::string_view input, PageFetcher& fetcher);

// A long link to its short link; the same rules.
ConversionResult convertLongToShort(std::string_view input, PageFetcher& fetcher);

}  // namespace drovane
