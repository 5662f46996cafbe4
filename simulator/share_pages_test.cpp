/*
 * Checks the simulator's pages and its share lookups. Padded pages must come out at the asked size
 * with their markers still readable by the converter's marker scan, and the not-found page must
 * carry none. Sample shares must match only exactly, and made-up shares must stay the same from
 * run to run while rejecting malformed values.
 */
#include "simulator/made_up_shares.h"
#include "simulator/share_pages.h"

#include <gtest/gtest.h>

#include "convert/marker_scan.h"

namespace drovane::simulator {
namespace {

// Runs one MarkerScan over the whole joined page and returns its first value; a missing marker
// fails the test, named by the marker.
std::string valueAfter(const SharePage& page, std::string_view marker, CharClass charClass) {
  MarkerScan scan({{marker, charClass}});
  scan.receive(page.joined());
  const MarkerValue read = scan.values().front();
  EXPECT_TRUE(read.found) << marker;
  return read.value;
}

// Padding must give the size asked for and must never leave half a GBK
// character in front of the markers, which would hide them from the search.
TEST(SharePagesTest, PaddedPagesHaveTheWantedSizeAndTheirMarkersStillRead) {
  // Size 0 asks for less than the fixed text, so the page keeps its own size. Sizes one byte apart
  // leave different remainders after whole paragraphs, which padding makes up with spaces.
  const std::size_t sizes[] = {0, 300, 301, 302, 5000, 5001, (1u << 20) + 7};
  const Filler filler((1u << 20) + 7);
  const SampleShare& share = SampleShares[1];
  for (const MarkersAt place : {MarkersAt::End, MarkersAt::Start, MarkersAt::Middle}) {
    for (std::size_t pageBytes : sizes) {
      SCOPED_TRACE(pageBytes);
      const SharePage shortPage = shortLinkPage(share, pageBytes, filler, place);
      const SharePage longPage = longLinkPage(share, pageBytes, filler, place);
      // A page built for size 0 holds only its fixed text, the floor below which no padding is
      // added.
      EXPECT_EQ(shortPage.size(), std::max(pageBytes, shortLinkPage(share, 0, filler).size()));
      EXPECT_EQ(longPage.size(), std::max(pageBytes, longLinkPage(share, 0, filler).size()));
      EXPECT_EQ(valueAfter(shortPage, ShareIdMarker, CharClass::Digit), share.id);
      EXPECT_EQ(valueAfter(shortPage, UserKeyMarker, CharClass::Digit), share.key);
      EXPECT_EQ(valueAfter(longPage, ShortUrlMarker, CharClass::LetterOrDigit), share.code);
    }
  }
}

TEST(SharePagesTest, LargePagesCarryGbkCharactersAndTheMarkersWhereAsked) {
  const std::size_t pageBytes = 1u << 20;
  const Filler filler(pageBytes);
  const std::string atEnd = shortLinkPage(SampleShares[0], pageBytes, filler, MarkersAt::End).joined();
  EXPECT_NE(atEnd.find("\xB7\xD6\xCF\xED"), std::string::npos);
  // With the markers at the end, all the filler stands before them, so the share id marker lies in
  // the last 200 bytes.
  EXPECT_GT(atEnd.find(ShareIdMarker), pageBytes - 200);
  const std::string atStart = longLinkPage(SampleShares[0], pageBytes, filler, MarkersAt::Start).joined();
  EXPECT_NE(atStart.find("\xB7\xD6\xCF\xED"), std::string::npos);
  EXPECT_LT(atStart.find(ShortUrlMarker), 400u);
  const std::string inMiddle = shortLinkPage(SampleShares[0], pageBytes, filler, MarkersAt::Middle).joined();
  // Half the filler goes in front of the script, so the marker falls near the middle; the slack
  // covers the head, the script and the rounding down to whole paragraphs.
  EXPECT_NEAR(static_cast<double>(inMiddle.find(ShareIdMarker)), pageBytes / 2.0, 1000.0);
}

TEST(SharePagesTest, NotFoundPageIs404WithoutAnyMarker) {
  const SharePage page = notFoundPage();
  EXPECT_EQ(page.status, 404);
  for (std::string_view marker : {ShareIdMarker, UserKeyMarker, ShortUrlMarker}) {
    EXPECT_EQ(page.joined().find(marker), std::string::npos) << marker;
  }
}

TEST(SampleSharesTest, LookupsFindOnlyExactMatches) {
  const SampleShare& share = SampleShares[2];
  EXPECT_EQ(findShareByCode(share.code), &share);
  // Lookups compare exactly, so a code differing only in the case of one letter finds nothing.
  EXPECT_EQ(findShareByCode("qm2Np4Rs"), nullptr);
  EXPECT_EQ(findShareByIdAndKey(share.id, share.key), &share);
  EXPECT_EQ(findShareByIdAndKey(share.id, SampleShares[0].key), nullptr);
}

}  // namespace
}  // namespace drovane::simulator

namespace drovane::simulator {
namespace {

TEST(MadeUpSharesTest, AnyWellFormedLinkGetsTheSameShareEveryTime) {
  const std::optional<MadeUpShare> byCode = shareForCode("Any-code_42");
  ASSERT_TRUE(byCode);
  EXPECT_EQ(byCode->id.size(), 8u);
  EXPECT_EQ(byCode->key.size(), 10u);
  EXPECT_EQ(byCode->id.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(shareForCode("Any-code_42")->key, byCode->key);
  EXPECT_NE(shareForCode("Any-code_43")->id, byCode->id);

  const std::optional<MadeUpShare> byIdAndKey = shareForIdAndKey("123", "456");
  ASSERT_TRUE(byIdAndKey);
  EXPECT_EQ(byIdAndKey->code.size(), 8u);
  EXPECT_EQ(shareForIdAndKey("123", "456")->code, byIdAndKey->code);
  // The id is hashed first and its hash seeds the key's, so moving a digit from key to id changes
  // the code.
  EXPECT_NE(shareForIdAndKey("1234", "56")->code, byIdAndKey->code);
}

TEST(MadeUpSharesTest, MalformedValuesGetNoShare) {
  for (const std::string_view code : {std::string_view(""), std::string_view("a/b"), std::string_view("a b")}) {
    EXPECT_FALSE(shareForCode(code)) << code;
  }
  // 65 characters is one over the 64 that allOf accepts.
  EXPECT_FALSE(shareForCode(std::string(65, 'a')));
  EXPECT_FALSE(shareForIdAndKey("12a", "456"));
  EXPECT_FALSE(shareForIdAndKey("123", ""));
}

}  // namespace
}  // namespace drovane::simulator
