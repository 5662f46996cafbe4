#include "convert/conversions.h"

#include <vector>

#include "convert/link_forms.h"
#include "convert/marker_scan.h"

namespace drovane {
namespace {

bool isBlank(std::string_view input) { return isEmptyText(stripAllSpaces(input)); }

// Why a value could not be read: a missing marker on a page that did not
// arrive whole is blamed on the fetch, since that is what the user must fix.
FailureCause causeOf(const FetchOutcome& page, const MarkerValue& read) {
  if (read.tooLong) return FailureCause::ValueTooLong;
  if (read.found) return FailureCause::EmptyValue;
  if (page.failure != FetchFailure::None) return FailureCause::FetchFailed;
  return FailureCause::MarkerMissing;
}

Failed failureFor(const FetchOutcome& page, std::string_view marker, const MarkerValue& read) {
  Failed failed;
  failed.cause = causeOf(page, read);
  if (failed.cause != FailureCause::FetchFailed) failed.marker = marker;
  failed.fetchFailure = page.failure;
  failed.httpStatus = page.status;
  failed.fetchDetails = page.details;
  return failed;
}

}  // namespace

ConversionResult convertLongToShort(std::string_view input, PageFetcher& fetcher) {
  if (isBlank(input)) return EmptyInput{};
  MarkerScan scan({{ShortUrlMarker, CharClass::LetterOrDigit}});
  const FetchOutcome page = fetcher.fetchInto(input, scan);
  const MarkerValue code = scan.values().front();
  if (code.value.empty()) return failureFor(page, ShortUrlMarker, code);
  return Converted{makeShortLink(code.value)};
}

ConversionResult convertShortToLong(std::string_view input, PageFetcher& fetcher) {
  if (isBlank(input)) return EmptyInput{};
  MarkerScan scan({{ShareIdMarker, CharClass::Digit}, {UserKeyMarker, CharClass::Digit}});
  const FetchOutcome page = fetcher.fetchInto(input, scan);
  const std::vector<MarkerValue> values = scan.values();
  const MarkerValue& shareId = values[0];
  if (shareId.value.empty()) return failureFor(page, ShareIdMarker, shareId);
  const MarkerValue& userKey = values[1];
  if (userKey.value.empty()) return failureFor(page, UserKeyMarker, userKey);
  return Converted{makeLongLink(shareId.value, userKey.value)};
}

}  // namespace drovane
