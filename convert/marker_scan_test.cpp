#include "convert/marker_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/hex.h"
#include "testsupport/reference_marker_values.h"

namespace drovane {
namespace {

using testing::hex;
using testing::referenceMarkerValues;
using testing::valuesUsed;

const std::string Head = "<html><script>";
const std::string Id(ShareIdMarker);
const std::string Key(UserKeyMarker);
const std::string Code(ShortUrlMarker);

// Values as long as a value may be, and a byte longer.
const std::string Digits64(LongestMarkerValue, '7');
const std::string Digits65 = Digits64 + "7";
const std::string Letters64(LongestMarkerValue, 'Q');
const std::string Letters65 = Letters64 + "q";

const MarkerRead IdRead{ShareIdMarker, CharClass::Digit};
const MarkerRead KeyRead{UserKeyMarker, CharClass::Digit};
const MarkerRead CodeRead{ShortUrlMarker, CharClass::LetterOrDigit};

std::string describe(const std::vector<MarkerValue>& values) {
  std::string text;
  for (const MarkerValue& value : values) {
    text += (value.found ? "found '" : "absent '") + value.value + (value.tooLong ? "' too long " : "' ");
  }
  return text;
}

// Feeds chunks as a fetch would, stopping when the scan wants no more.
std::vector<MarkerValue> scanInChunks(std::initializer_list<MarkerRead> reads,
                                      const std::vector<std::string_view>& chunks) {
  MarkerScan scan(reads);
  for (std::string_view chunk : chunks) {
    if (!scan.receive(chunk)) break;
  }
  return scan.values();
}

std::vector<std::string_view> splitAt(std::string_view page, std::vector<std::size_t> cuts) {
  std::vector<std::string_view> chunks;
  std::size_t from = 0;
  cuts.push_back(page.size());
  for (std::size_t cut : cuts) {
    chunks.push_back(page.substr(from, cut - from));
    from = cut;
  }
  return chunks;
}

std::vector<std::string_view> piecesOf(std::string_view page, std::size_t size) {
  std::vector<std::string_view> chunks;
  for (std::size_t at = 0; at < page.size(); at += size) chunks.push_back(page.substr(at, size));
  return chunks;
}

struct PageCase {
  std::string name;
  std::string page;
};

// Pages whose markers, values, two-byte characters and zero bytes give
// chunk ends something to fall inside.
const std::vector<PageCase>& trickyPages() {
  static const std::vector<PageCase> pages{
      {"IdThenKey", Head + Id + "123\";" + Key + "456\";"},
      {"KeyThenId", Head + Key + "456\";" + Id + "123\";"},
      {"ValuesRunToTheEnd", Head + Id + "1\"" + Key + "987"},
      {"KeyMarkerEndsThePage", Head + Id + "1\"" + Key},
      {"LetterAfterIdMarker", Head + Id + "a1\"" + Key + "9"},
      {"IdTooEarly", "12" + Id + "5\"" + Head + Id + "7\"" + Key + "8;"},
      {"KeyTooEarlyIdLater", "1" + Key + "5\"" + Head + Id + "7\";"},
      {"ZeroInsideValue", Head + Id + "12" + std::string(1, '\0') + "34\"" + Key + "5;"},
      {"ZeroBeforeKey", Head + Id + "12\"" + std::string(1, '\0') + Key + "5;"},
      {"MarkerInsideCharacter", "0123456789ab" + hex("B0") + Code + "abc;" + Code + "x"},
      {"MarkerAfterCharacter", "0123456789ab" + hex("B0 B0") + Code + "abc;"},
      {"OddRunOfLeadBytes", Head + hex("FF FF FF") + Code + "q;" + hex("FF") + Code + "z;"},
      {"EvenRunOfLeadBytes", Head + hex("FF FF") + Code + "q" + hex("B0 A1") + "r"},
      {"CodeAtPosition11", "1234567890" + Code + "Ab3-"},
      {"CodeAtPosition10", "123456789" + Code + "Ab3-" + Code + "late"},
      {"NearMissesBeforeMarker", Head + "shorturl\":" + "shorturl\"" + Code + "Zz9\""},
      {"EmptyPage", ""},
      {"IdOf64KeyOf65", Head + Id + Digits64 + "\"" + Key + Digits65 + ";"},
      {"IdOf65", Head + Id + Digits65 + "\"" + Key + "1;"},
      {"KeyOf65BeforeIdOf64", Head + Key + Digits65 + Id + Digits64},
      {"KeyOf64RunsToTheEnd", Head + Id + "1\"" + Key + Digits64},
      {"CodeOf64", Head + Code + Letters64 + "-" + Code + "x"},
      {"CodeOf65RunsToTheEnd", Head + Code + Letters65},
      {"CodeOf65AfterCharacter", "0123456789ab" + hex("B0 B0") + Code + Letters65 + ";"},
  };
  return pages;
}

// Every page in two chunks cut at every place, in three-byte pieces and
// byte by byte: what a conversion goes by is what the whole page gives.
TEST(MarkerScan, ReadsAsTheWholePageWhereverTheChunksEnd) {
  for (const auto& reads : {std::vector<MarkerRead>{IdRead, KeyRead}, std::vector<MarkerRead>{CodeRead}}) {
    for (const PageCase& page : trickyPages()) {
      const std::string expected = describe(valuesUsed(referenceMarkerValues(page.page, reads)));
      const auto scan = [&](const std::vector<std::string_view>& chunks) {
        return reads.size() == 2 ? scanInChunks({IdRead, KeyRead}, chunks) : scanInChunks({CodeRead}, chunks);
      };
      for (std::size_t cut = 0; cut <= page.page.size(); ++cut) {
        EXPECT_EQ(describe(valuesUsed(scan(splitAt(page.page, {cut})))), expected) << page.name << " cut " << cut;
      }
      EXPECT_EQ(describe(valuesUsed(scan(piecesOf(page.page, 3)))), expected) << page.name << " in threes";
      EXPECT_EQ(describe(valuesUsed(scan(piecesOf(page.page, 1)))), expected) << page.name << " byte by byte";
    }
  }
}

struct SettleCase {
  std::string name;
  std::string page;
  std::size_t settledAfter;  // bytes fed byte by byte when the scan wants no more; npos: never
};

// The scan asks for no more exactly when the rest cannot change what the
// conversion goes by, and not one byte earlier.
TEST(MarkerScan, WantsNoMoreOnceTheOutcomeIsSettled) {
  const std::size_t never = std::string::npos;
  const std::string both = Head + Id + "123\";" + Key + "456\";";
  const SettleCase cases[] = {
      {"BothValuesEnded", both, both.size() - 1},
      {"LastValueOpenAtTheEnd", Head + Id + "1;" + Key + "456", never},
      {"FirstMarkerTooEarly", "1" + Id + "2;" + Head, 1 + Id.size()},
      {"SecondMarkerTooEarlyWaitsForTheFirst", "1" + Key + "2;" + Head + Id + "3", never},
      {"FirstValueEmpty", Head + Id + "x", Head.size() + Id.size() + 1},
      {"SecondValueEmptyWaitsForTheFirst", Head + Key + "x" + Id + "1", never},
      {"ZeroByte", Head + std::string(1, '\0') + Id, Head.size() + 1},
      {"NoMarkers", Head + Head, never},
      {"FirstValueTooLong", Head + Id + Digits65 + "9", Head.size() + Id.size() + 65},
      {"FirstValueAtTheBoundStaysOpen", Head + Id + Digits64, never},
      {"SecondValueTooLongWaitsForTheFirst", Head + Key + Digits65 + Id + "1", never},
      {"SecondValueTooLongAfterTheFirst", Head + Id + "1;" + Key + Digits65, Head.size() + Id.size() + 2 + Key.size() + 65},
  };
  for (const SettleCase& c : cases) {
    MarkerScan scan({IdRead, KeyRead});
    std::size_t fed = 0;
    while (fed < c.page.size() && scan.receive(c.page.substr(fed, 1))) ++fed;
    EXPECT_EQ(fed < c.page.size() ? fed + 1 : never, c.settledAfter) << c.name;
  }
}

// A hostile page's values may run for megabytes: the scan holds no more of
// them than a value may be long, whatever the chunks, and reads on past a
// too long value only while an earlier read is still open.
TEST(MarkerScan, HoldsLittleOfValuesThatRunForMegabytes) {
  const std::string run(10 << 20, '5');
  struct HugeCase {
    const char* name;
    std::string page;
    std::size_t chunk;
    const char* expected;
  };
  const HugeCase cases[] = {
      {"id then key", Head + Id + run + "\"" + Key + run, 64 << 10, "found '' too long "},
      {"key then id", Head + Key + run + "\"" + Id + run, 64 << 10, "found '' too long "},
      {"key then id in odd chunks", Head + Key + run + "\"" + Id + run, 4093, "found '' too long "},
      {"key after a short id", Head + Id + "12;" + Key + run, 1 << 20, "found '12' found '' too long "},
  };
  for (const HugeCase& c : cases) {
    MarkerScan scan({IdRead, KeyRead});
    std::size_t mostHeld = 0;
    for (std::string_view chunk : piecesOf(c.page, c.chunk)) {
      if (!scan.receive(chunk)) break;
      mostHeld = std::max(mostHeld, scan.bytesHeld());
    }
    EXPECT_LE(mostHeld, 512u) << c.name;
    EXPECT_EQ(describe(valuesUsed(scan.values())), c.expected) << c.name;
  }
}

TEST(MarkerScan, ForgetsTheEarlierAnswerOnRestart) {
  MarkerScan scan({CodeRead});
  scan.receive("12" + Code + "early" + Head);
  scan.restart();
  scan.receive(Head + Code + "abc;");
  EXPECT_EQ(describe(scan.values()), "found 'abc' ");
}

// A large chunk is taken slice by slice; put the markers and a zero byte
// across and around the seams between the slices.
TEST(MarkerScan, ReadsALargeChunkAcrossItsSlices) {
  constexpr std::size_t Seam = std::size_t{256} << 10;
  struct LargeCase {
    const char* name;
    std::size_t idAt;
    std::size_t keyAt;
    std::size_t zeroAt;  // npos for none
  };
  const std::size_t none = std::string::npos;
  const LargeCase cases[] = {
      {"both in the first slice", 100, 200, none},
      {"one across a seam", 100, Seam - 5, none},
      {"value across a seam", Seam - 22, 3 * Seam, none},
      {"zero byte slices before a marker", 100, 3 * Seam, 2 * Seam + 7},
      {"zero byte inside a value", 100, Seam + 50, Seam + 71},
      {"zero byte inside a marker", 100, Seam - 3, Seam},
      {"zero byte right after a marker", 100, Seam - 20, Seam},
      {"zero byte at the very start", 100, 200, 0},
  };
  for (const auto& c : cases) {
    std::string page(4 * Seam, 'x');
    page.replace(c.idAt, Id.size() + 3, Id + "11;");
    page.replace(c.keyAt, Key.size() + 3, Key + "22;");
    if (c.zeroAt != none) page[c.zeroAt] = '\0';
    const std::vector<MarkerRead> reads{IdRead, KeyRead};
    EXPECT_EQ(describe(valuesUsed(scanInChunks({IdRead, KeyRead}, {page}))),
              describe(valuesUsed(referenceMarkerValues(page, reads))))
        << c.name;
  }
}

}  // namespace
}  // namespace drovane
