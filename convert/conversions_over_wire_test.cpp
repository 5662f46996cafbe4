// Conversions of pages a server sends over a real fetch: zero bytes, broken
// GBK and compressed bodies reach the marker scan unchanged, and none of them
// turns into a wrong link; pages are read as they arrive and no further than
// the outcome needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversions.h"
#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "testsupport/hex.h"
#include "testsupport/net/curl_wire_test.h"
#include "testsupport/net/recording_fetcher.h"
#include "testsupport/net/stream_cases.h"

namespace drovane::testing {
namespace {

const std::string Head = "<html><script>";
const std::string Markers = std::string(ShareIdMarker) + "123\";" + std::string(UserKeyMarker) + "456";
// Head + Markers, gzip-compressed.
const std::string Compressed = hex(
    "1F 8B 08 00 00 00 00 00 02 03 B3 C9 28 C9 CD B1 B3 29 4E 2E CA 2C 28 B1 AB 2C CD 73 49 2C 49 D4 0B F6 70 0C"
    "72 8D F7 74 51 B0 55 50 32 34 32 56 B2 46 95 08 F5 06 49 98 98 9A 01 00 49 E1 18 71 3E 00 00 00");

struct PageCase {
  std::string name;
  std::string page;
  bool converts;  // to the long link for 123 and 456
  std::vector<std::string> headers = {};
};

class PageOverWire : public WireTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageOverWire, ConvertsOnlyWhenItsMarkersCanBeRead) {
  RawHttpServer server({replyWith(rawAnswer(200, GetParam().headers, GetParam().page))});
  const ConversionResult result = convertShortToLong(server.origin() + "/s/1abc", fetcher());
  if (GetParam().converts) {
    ASSERT_TRUE(std::holds_alternative<Converted>(result));
    EXPECT_EQ(std::get<Converted>(result).link, makeLongLink("123", "456"));
  } else {
    ASSERT_TRUE(std::holds_alternative<Failed>(result));
    EXPECT_EQ(std::get<Failed>(result).cause, FailureCause::MarkerMissing);
    EXPECT_EQ(std::get<Failed>(result).fetchFailure, FetchFailure::None);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageOverWire,
    ::testing::Values(PageCase{"Plain", Head + Markers, true},
                      // The page's text ends at its first zero byte.
                      PageCase{"ZeroByteBeforeTheMarkers", Head + std::string(1, '\0') + Markers, false},
                      PageCase{"ZeroByteAfterTheMarkers", Head + Markers + std::string(1, '\0') + "tail", true},
                      // A lone lead byte takes the next byte, whatever it is.
                      PageCase{"LeadByteSwallowsTheMarkersFirstByte", Head + "\x81" + Markers, false},
                      PageCase{"EvenRunOfFF", Head + "\xFF\xFF" + Markers, true},
                      PageCase{"OddRunOfFF", Head + "\xFF\xFF\xFF" + Markers, false},
                      PageCase{"LeadByteEndsThePage", Head + Markers + "\xFE", true},
                      PageCase{"ValueEndsAtAHighByte", Head + Markers + "\xB0\xA1" "789", true},
                      // Compressed bytes are not decoded, so no marker shows.
                      PageCase{"CompressedPage", Compressed, false, {"Content-Encoding: gzip"}}),
    [](const auto& info) { return info.param.name; });

class PageAsItArrives : public WireTest, public ::testing::WithParamInterface<StreamCase> {};

// The idle limit is seconds, the silence after the markers a minute: a
// fetch that read on would end in a failure.
TEST_P(PageAsItArrives, IsReadNoFurtherThanTheOutcomeNeeds) {
  RawHttpServer server({GetParam().script});
  RecordingFetcher recorder(fetcher());
  const ConversionResult result = convertShortToLong(server.origin() + "/s/1abc", recorder);
  EXPECT_EQ(recorder.last.failure, FetchFailure::None);
  EXPECT_EQ(recorder.last.stoppedEarly, GetParam().stoppedEarly);
  EXPECT_EQ(recorder.last.status, 200);
  if (GetParam().converts) {
    ASSERT_TRUE(std::holds_alternative<Converted>(result));
    EXPECT_EQ(std::get<Converted>(result).link, streamedLongLink());
  } else {
    EXPECT_TRUE(std::holds_alternative<Failed>(result));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PageAsItArrives, ::testing::ValuesIn(streamCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovane::testing
