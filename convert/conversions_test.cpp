/*
 * Drives both conversions through FakeFetcher, which serves a fixed page or outcome and can hand
 * the body over in pieces of a chosen size. The page tables check which bytes after a marker count
 * as its value, where a marker may stand, and that the result is the same whether the page arrives
 * whole or split. Other tests check that reading stops once the outcome is settled, that blank
 * input is never fetched and other input is fetched unchanged, that Failed reports cause, marker
 * and status, and that values have a length bound.
 */
#include "convert/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "testsupport/hex.h"
#include "testsupport/net/fake_fetcher.h"

namespace drovane {
namespace {

using testing::FakeFetcher;
using testing::hex;

// Padding that keeps a marker clear of the first ten bytes of a page.
const std::string Head = "<html><script>";
// The markers are written out as literal text, so the tables test the exact bytes a page must
// hold; FailureSaysWhy and ValuesLongerThanTheBoundFail compare Failed::marker with these strings.
const std::string IdMarker = "yunData.SHARE_ID = \"";
const std::string KeyMarker = "yunData.SHARE_UK = \"";
const std::string CodeMarker = "shorturl\":\"";

using Convert = ConversionResult (*)(std::string_view, PageFetcher&);

// Turns any result into one string, so a mismatch prints which alternative came back, with its
// link or its cause and marker; the cause shows as the enum's integer value.
std::string describe(const ConversionResult& result) {
  if (std::holds_alternative<EmptyInput>(result)) return "EmptyInput";
  if (const auto* converted = std::get_if<Converted>(&result)) return "Converted " + converted->link;
  const auto& failed = std::get<Failed>(result);
  return "Failed cause=" + std::to_string(static_cast<int>(failed.cause)) + " marker=" + std::string(failed.marker);
}

struct PageCase {
  const char* name;
  Convert convert;
  std::string page;
  std::string expected;  // a link, or "" for a failure
};

TEST(Conversions, ReadTheValuesAfterTheMarkersOfTheFetchedPage) {
  // The expected links are built by hand from ShareHost, so these cases also pin down the layout
  // the link builders produce.
  const std::string longLink = "http://" + std::string(ShareHost) + "/share/link?shareid=";
  const std::string shortLink = "http://" + std::string(ShareHost) + "/s/";
  // A value runs only while bytes fit its class, so "12ab" gives 12 and a hyphen or underscore
  // ends a code; a first byte outside the class leaves the value empty, and the conversion fails.
  // The marker must start at offset ten or later: "123456789" puts it at offset 9 and fails, and
  // one more digit moves it to 10 and converts. An early marker fails even when a good one
  // follows, matching is case-sensitive, and the text ends at a zero byte.
  const PageCase cases[] = {
      {"id then key", convertShortToLong, Head + IdMarker + "123\";" + KeyMarker + "456\";", longLink + "123&uk=456"},
      {"key then id", convertShortToLong, Head + KeyMarker + "456\";" + IdMarker + "123\";", longLink + "123&uk=456"},
      {"no share id", convertShortToLong, Head + KeyMarker + "456\";", ""},
      {"no user key", convertShortToLong, Head + IdMarker + "123\";", ""},
      {"digits then letters", convertShortToLong, Head + IdMarker + "12ab\"" + KeyMarker + "9x", longLink + "12&uk=9"},
      {"letter after id marker", convertShortToLong, Head + IdMarker + "a1\"" + KeyMarker + "9", ""},
      {"key runs to the page's end", convertShortToLong, Head + IdMarker + "1\"" + KeyMarker + "987", longLink + "1&uk=987"},
      {"key marker ends the page", convertShortToLong, Head + IdMarker + "1\"" + KeyMarker, ""},
      {"code", convertLongToShort, Head + "{\"" + CodeMarker + "Ab3dE9xZ\"}", shortLink + "Ab3dE9xZ"},
      {"code ends at hyphen", convertLongToShort, Head + CodeMarker + "abc-def", shortLink + "abc"},
      {"code ends at underscore", convertLongToShort, Head + CodeMarker + "abc_def", shortLink + "abc"},
      {"empty short url", convertLongToShort, Head + CodeMarker + "\"", ""},
      {"lead byte after marker", convertLongToShort, Head + CodeMarker + hex("B0 A1") + "abc", ""},
      {"marker at 10", convertLongToShort, "123456789" + CodeMarker + "abc", ""},
      {"marker at 11", convertLongToShort, "1234567890" + CodeMarker + "abc", shortLink + "abc"},
      {"first marker too early", convertLongToShort, "12" + CodeMarker + "abc" + Head + CodeMarker + "xyz", ""},
      {"other letter case", convertLongToShort, Head + "SHORTURL\":\"abc", ""},
      {"marker after a zero byte", convertLongToShort, Head + std::string(1, '\0') + CodeMarker + "abc", ""},
      // 12 ASCII bytes, then B0 leads a character whose second byte would be the marker's "s".
      {"marker inside a character", convertLongToShort, "0123456789ab" + hex("B0") + CodeMarker + "abc", ""},
      {"marker after a character", convertLongToShort, "0123456789ab" + hex("B0 B0") + CodeMarker + "abc", shortLink + "abc"},
      {"empty page", convertLongToShort, "", ""},
  };
  // Whole, and in pieces as a network hands a page over.
  for (const std::size_t piece : {0, 1, 2, 5}) {
    for (const auto& c : cases) {
      FakeFetcher fetcher = FakeFetcher::serving(c.page);
      // Sizes 1 and 2 split every marker and value across pieces, so a partial match has to carry
      // from one piece to the next.
      fetcher.handOverInPiecesOf(piece);
      const ConversionResult result = c.convert("http://share.test/x", fetcher);
      // Failures are checked here only as Failed; FailureSaysWhy and the bound test check their
      // causes.
      if (c.expected.empty()) {
        EXPECT_TRUE(std::holds_alternative<Failed>(result)) << c.name << " in pieces of " << piece << ": "
                                                            << describe(result);
      } else {
        EXPECT_EQ(describe(result), "Converted " + c.expected) << c.name << " in pieces of " << piece;
      }
    }
  }
}

// The rest of a large page is not read once its markers have settled the
// outcome, whichever way that is.
TEST(Conversions, StopReadingOnceTheOutcomeIsKnown) {
  // A mebibyte of filler follows the settling bytes; with pieces of 1000 bytes, a scan that read
  // on would be handed far more than one piece.
  const std::string rest(1 << 20, 'x');
  struct StopCase {
    const char* name;
    Convert convert;
    std::string settled;  // the bytes that settle the outcome
    bool converts;
  };
  // Each settling string is shorter than 1000 bytes, so the outcome is known within the first
  // piece: both values end, a code ends, a marker stands too early, a value is empty, a zero byte
  // ends the text, or a value passes LongestMarkerValue.
  const StopCase cases[] = {
      {"both values", convertShortToLong, Head + IdMarker + "1\";" + KeyMarker + "2\"", true},
      {"share code", convertLongToShort, Head + CodeMarker + "abc\"", true},
      {"marker too early", convertLongToShort, "1" + CodeMarker, false},
      {"empty share id", convertShortToLong, Head + IdMarker + "\"", false},
      {"end of the text", convertLongToShort, Head + std::string(1, '\0'), false},
      {"share id too long", convertShortToLong, Head + IdMarker + std::string(LongestMarkerValue + 1, '3'), false},
  };
  for (const StopCase& c : cases) {
    FakeFetcher fetcher = FakeFetcher::serving(c.settled + rest);
    fetcher.handOverInPiecesOf(1000);
    const ConversionResult result = c.convert("http://share.test/x", fetcher);
    EXPECT_EQ(std::holds_alternative<Converted>(result), c.converts) << c.name;
    // Exactly one piece handed over shows that the fetch stopped after the first piece rather than
    // draining the page.
    EXPECT_EQ(fetcher.bytesHanded(), 1000u) << c.name;
  }
}

// Each value is read from the byte right after its marker: a value of one
// byte, with the marker as early as it may stand, shows a read that starts
// a byte too soon or too late.
TEST(Conversions, OneByteValuesRightAfterTheirMarkersAreRead) {
  // Ten bytes put each first marker at offset 10, the earliest place that counts, as the "marker
  // at 11" case shows.
  const std::string earliest = "1234567890";
  // The key marker follows the one-digit id directly, so the id ends where the key marker's first
  // non-digit byte starts.
  const std::string idThenKey = earliest + std::string(ShareIdMarker) + "7" + std::string(UserKeyMarker) + "8";
  FakeFetcher longPage = FakeFetcher::serving(idThenKey);
  EXPECT_EQ(describe(convertShortToLong("x", longPage)), "Converted " + makeLongLink("7", "8"));
  FakeFetcher shortPage = FakeFetcher::serving(earliest + std::string(ShortUrlMarker) + "Q");
  EXPECT_EQ(describe(convertLongToShort("x", shortPage)), "Converted " + makeShortLink("Q"));
}

TEST(Conversions, BlankInputIsNotFetched) {
  for (Convert convert : {convertShortToLong, convertLongToShort}) {
    for (const std::string& input : {std::string(), std::string("  "), hex("A1 A1 20 A1 A1")}) {
      // The fetcher serves a page that would convert, so a conversion that fetched anyway would
      // return Converted, not EmptyInput.
      FakeFetcher fetcher = FakeFetcher::serving(Head + CodeMarker + "abc");
      EXPECT_TRUE(std::holds_alternative<EmptyInput>(convert(input, fetcher))) << ::testing::PrintToString(input);
      EXPECT_TRUE(fetcher.requests().empty());
    }
  }
}

TEST(Conversions, NonBlankInputIsFetchedUnchanged) {
  for (Convert convert : {convertShortToLong, convertLongToShort}) {
    // A tab or a line break alone is not blank, and links with surrounding spaces or reordered or
    // extra query fields go out byte for byte.
    for (std::string_view input : {"\t", "\r\n", " http://h/s/abc ", "not a link", "http://h/share/link?uk=2&shareid=1",
                                   "http://h/share/link?shareid=1&uk=2&fid=3&third=0"}) {
      // The result is ignored; only the recorded request matters here.
      FakeFetcher fetcher;
      convert(input, fetcher);
      EXPECT_EQ(fetcher.requests(), std::vector<std::string>{std::string(input)});
    }
  }
}

TEST(Conversions, FailureSaysWhy) {
  // A refused connection with no body: the missing marker is blamed on the fetch, and the fetch
  // failure is passed through.
  FakeFetcher refused(FetchOutcome{"", FetchFailure::ConnectFailed, 0});
  const auto fetchFailed = std::get<Failed>(convertShortToLong("http://h/s/x", refused));
  EXPECT_EQ(fetchFailed.cause, FailureCause::FetchFailed);
  EXPECT_EQ(fetchFailed.fetchFailure, FetchFailure::ConnectFailed);

  // A 404 page arrives whole without markers, so the cause is MarkerMissing, naming the share id
  // marker (checked before the key) and keeping the status.
  FakeFetcher notFound(FetchOutcome{"<html>Not Found</html>", FetchFailure::None, 404});
  const auto missing = std::get<Failed>(convertShortToLong("http://h/s/x", notFound));
  EXPECT_EQ(missing.cause, FailureCause::MarkerMissing);
  EXPECT_EQ(missing.marker, IdMarker);
  EXPECT_EQ(missing.httpStatus, 404);

  // The key marker is followed at once by a quote, so it was found with nothing after it:
  // EmptyValue, naming the key marker.
  FakeFetcher noKey = FakeFetcher::serving(Head + IdMarker + "1\"" + KeyMarker + "\"");
  const auto empty = std::get<Failed>(convertShortToLong("http://h/s/x", noKey));
  EXPECT_EQ(empty.cause, FailureCause::EmptyValue);
  EXPECT_EQ(empty.marker, KeyMarker);
}

// The bound the README and the manual pages state.
static_assert(LongestMarkerValue == 64);

// No share id, user key or share code is longer than LongestMarkerValue: a
// value of that length converts, one a byte longer (or ten megabytes longer)
// fails and says which value it was, wherever the pieces of the page end.
TEST(Conversions, ValuesLongerThanTheBoundFail) {
  // longest is exactly LongestMarkerValue bytes, 64 by the static_assert, and converts; tooLong
  // adds one byte; huge is ten mebibytes.
  const std::string longest(LongestMarkerValue, '8');
  const std::string tooLong = longest + "8";
  const std::string huge(10 << 20, '8');
  const std::string longLink = "http://" + std::string(ShareHost) + "/share/link?shareid=";
  struct BoundCase {
    const char* name;
    Convert convert;
    std::string page;
    std::string expected;  // the link, or the marker of the value that is too long
  };
  // "code of 65" puts Z before the 64 digits and ends at a hyphen, which ends a code. The key is
  // named even when its marker comes first on the page. With both values ten mebibytes long, the
  // id is named because it is checked first.
  const BoundCase cases[] = {
      {"id of 64", convertShortToLong, Head + IdMarker + longest + "\"" + KeyMarker + "4;", longLink + longest + "&uk=4"},
      {"key of 64", convertShortToLong, Head + IdMarker + "1\"" + KeyMarker + longest, longLink + "1&uk=" + longest},
      {"code of 64", convertLongToShort, Head + CodeMarker + longest + "\"", makeShortLink(longest)},
      {"id of 65", convertShortToLong, Head + IdMarker + tooLong + "\"" + KeyMarker + "4;", IdMarker},
      {"key of 65", convertShortToLong, Head + IdMarker + "1\"" + KeyMarker + tooLong, KeyMarker},
      {"key of 65 before the id", convertShortToLong, Head + KeyMarker + tooLong + IdMarker + "1;", KeyMarker},
      {"code of 65", convertLongToShort, Head + CodeMarker + "Z" + longest + "-", CodeMarker},
      {"both of 10 MiB", convertShortToLong, Head + IdMarker + huge + KeyMarker + huge, IdMarker},
  };
  // Piece sizes include 64 and 65, next to the bound, and small sizes split a value into many
  // pieces, so a value's length has to be counted across pieces.
  for (const std::size_t piece : {0, 1, 2, 3, 5, 64, 65}) {
    for (const BoundCase& c : cases) {
      FakeFetcher fetcher = FakeFetcher::serving(c.page);
      fetcher.handOverInPiecesOf(piece);
      const ConversionResult result = c.convert("http://share.test/x", fetcher);
      // The expected field holds the marker on failure and the link otherwise, so one table covers
      // both outcomes.
      if (const auto* failed = std::get_if<Failed>(&result)) {
        EXPECT_EQ(failed->cause, FailureCause::ValueTooLong) << c.name << " in pieces of " << piece;
        EXPECT_EQ(failed->marker, c.expected) << c.name << " in pieces of " << piece;
      } else {
        EXPECT_EQ(describe(result), "Converted " + c.expected) << c.name << " in pieces of " << piece;
      }
    }
  }
}

// A 404 status, a broken transfer or a reached body cap still convert when the markers arrived,
// because the fetch outcome is consulted only for an empty value.
TEST(Conversions, StatusAndPartialTransfersDoNotMatterWhenTheMarkersArrived) {
  const std::string page = Head + CodeMarker + "abc\"";
  for (const FetchOutcome& outcome : {FetchOutcome{page, FetchFailure::None, 404},
                                      FetchOutcome{page, FetchFailure::TransferBroken, 200},
                                      FetchOutcome{page, FetchFailure::BodyCapReached, 200}}) {
    FakeFetcher fetcher(outcome);
    EXPECT_EQ(describe(convertLongToShort("x", fetcher)), "Converted " + makeShortLink("abc"));
  }
}

}  // namespace
}  // namespace drovane
