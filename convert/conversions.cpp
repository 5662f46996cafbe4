/*
 * Turns a fetched page into a ConversionResult for either link direction. PageConversion builds a
 * MarkerScan from its direction's markers: the short URL marker alone for long-to-short, the share
 * id and user key markers for short-to-long. The fetch streams the body into that scan, and
 * resultOf reads the scanned values in the order scanFor listed the markers. An empty value
 * becomes a Failed whose cause causeOf picks from the scan and the fetch outcome; otherwise the
 * values are built into the other link form. The two public functions run the whole sequence for
 * callers that fetch here.
 */
#include "convert/conversions.h"

#include <vector>

#include "convert/link_forms.h"

namespace drovane {
namespace {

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
  // A fetch failure names no marker, which keeps Failed's rule that marker is empty for
  // FetchFailed.
  if (failed.cause != FailureCause::FetchFailed) failed.marker = marker;
  failed.fetchFailure = page.failure;
  failed.httpStatus = page.status;
  failed.fetchDetails = page.details;
  return failed;
}

MarkerScan scanFor(Direction direction) {
  // The code may hold letters or digits; the share id and user key may hold only digits.
  if (direction == Direction::LongToShort) return MarkerScan({{ShortUrlMarker, CharClass::LetterOrDigit}});
  return MarkerScan({{ShareIdMarker, CharClass::Digit}, {UserKeyMarker, CharClass::Digit}});
}

ConversionResult shortLinkOf(const FetchOutcome& page, const std::vector<MarkerValue>& values) {
  const MarkerValue& code = values.front();
  if (code.value.empty()) return failureFor(page, ShortUrlMarker, code);
  return Converted{makeShortLink(code.value)};
}

ConversionResult longLinkOf(const FetchOutcome& page, const std::vector<MarkerValue>& values) {
  const MarkerValue& shareId = values[0];
  if (shareId.value.empty()) return failureFor(page, ShareIdMarker, shareId);
  // The share id is checked first, so when both values are empty the failure names the share id
  // marker.
  const MarkerValue& userKey = values[1];
  if (userKey.value.empty()) return failureFor(page, UserKeyMarker, userKey);
  return Converted{makeLongLink(shareId.value, userKey.value)};
}

ConversionResult convert(std::string_view input, Direction direction, PageFetcher& fetcher) {
  if (isBlankInput(input)) return EmptyInput{};
  PageConversion conversion(direction);
  // The input goes to the fetch as given, spaces and all; only the blank check strips spaces.
  const FetchOutcome page = fetcher.fetchInto(input, conversion.scan());
  return conversion.resultOf(page);
}

}  // namespace

PageConversion::PageConversion(Direction direction) : direction_(direction), scan_(scanFor(direction)) {}

ConversionResult PageConversion::resultOf(const FetchOutcome& page) const {
  const std::vector<MarkerValue> values = scan_.values();
  // The status and fetch failure matter only when a value is empty, so a page whose markers
  // arrived converts whatever the fetch reported.
  return direction_ == Direction::LongToShort ? shortLinkOf(page, values) : longLinkOf(page, values);
}

bool isBlankInput(std::string_view input) { return isEmptyText(stripAllSpaces(input)); }

ConversionResult convertLongToShort(std::string_view input, PageFetcher& fetcher) {
  return convert(input, Direction::LongToShort, fetcher);
}

ConversionResult convertShortToLong(std::string_view input, PageFetcher& fetcher) {
  return convert(input, Direction::ShortToLong, fetcher);
}

}  // namespace drovane
