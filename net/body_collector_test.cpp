/*
 * Drives BodyCollector with header lines and body pieces in order, as an HTTP client would. The
 * table cases check what the last onBodyBytes call returned, the cap and short-arrival flags, and
 * the body kept. The tests after the table check headEnded across answers and how much room the
 * collector reserves from an announced Content-Length, within its cap. The last test checks that a
 * body large enough to ask for huge pages comes back byte for byte.
 */
#include "net/body_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/content_length.h"
#include "net/huge_pages.h"

namespace drovane {
namespace {

struct Piece {
  bool isHeader;
  std::string bytes;
};

// Header lines get their "\r\n" because onHeaderLine expects the line end included; the blank line
// that ends a head is then "\r\n".
Piece header(std::string line) { return {true, std::move(line) + "\r\n"}; }
Piece body(std::string bytes) { return {false, std::move(bytes)}; }

struct CollectCase {
  std::string name;
  std::size_t cap;
  std::vector<Piece> pieces;
  std::string expectedBody;
  bool capReached;
  bool arrivedShort;
};

class Collecting : public ::testing::TestWithParam<CollectCase> {};

TEST_P(Collecting, KeepsTheLastAnswersBody) {
  BodyCollector collector(GetParam().cap);
  // Holds only the last body piece's result, which is what the case's capReached is compared with.
  bool keptGoing = true;
  for (const Piece& piece : GetParam().pieces) {
    if (piece.isHeader) {
      collector.onHeaderLine(piece.bytes);
    } else {
      keptGoing = collector.onBodyBytes(piece.bytes);
    }
  }
  EXPECT_EQ(keptGoing, !GetParam().capReached);
  EXPECT_EQ(collector.capReached(), GetParam().capReached);
  EXPECT_EQ(collector.arrivedShort(), GetParam().arrivedShort);
  EXPECT_EQ(collector.takeBody(), GetParam().expectedBody);
}

// With cap 10, "12345678" then "9abcdef" leaves room for two more bytes, so "9a" is kept and the
// cap is passed; exactly ten bytes fill the cap without passing it. A status line clears the body
// and the Content-Length seen before it.
INSTANTIATE_TEST_SUITE_P(
    Table, Collecting,
    ::testing::Values(
        CollectCase{"Plain", 100, {header("HTTP/1.0 200 OK"), body("abc"), body("def")}, "abcdef", false, false},
        CollectCase{"StatusLineStartsNewAnswer",
                    100,
                    {header("HTTP/1.0 302 Found"), body("moved"), header("HTTP/1.0 200 OK"), body("final")},
                    "final",
                    false,
                    false},
        CollectCase{"CapCutsInsideAPiece", 10, {body("12345678"), body("9abcdef")}, "123456789a", true, false},
        CollectCase{"ExactlyTheCap", 10, {body("12345"), body("67890")}, "1234567890", false, false},
        CollectCase{"OneByteOverTheCap", 10, {body("1234567890"), body("x")}, "1234567890", true, false},
        CollectCase{"ShorterThanAnnounced", 100, {header("Content-Length: 10"), body("12345")}, "12345", false, true},
        CollectCase{"LongerThanAnnounced", 100, {header("content-length:5"), body("1234567890")}, "1234567890",
                    false, false},
        CollectCase{"AnnouncedExactly", 100, {header("CONTENT-LENGTH:  \t5 "), body("12345")}, "12345", false, false},
        CollectCase{"UnreadableLength", 100, {header("Content-Length: many"), body("12345")}, "12345", false, false},
        CollectCase{"LengthTextTooLong", 100, {header("Content-Length: " + std::string(31, '0') + "9"), body("1")},
                    "1", false, false},
        CollectCase{"EarlierAnswersLengthForgotten",
                    100,
                    {header("HTTP/1.0 302 Found"), header("Content-Length: 50"), header("HTTP/1.0 200 OK"), body("ok")},
                    "ok",
                    false,
                    false},
        CollectCase{"OtherHeadersIgnored", 100, {header("X-Content-Length: 50"), body("ok")}, "ok", false, false}),
    [](const auto& info) { return info.param.name; });

// headEnded goes back to false at each status line; either "\r\n" or a bare "\n" ends a head.
TEST(Collecting, TellsWhenTheLastAnswersHeadEnded) {
  BodyCollector collector(100);
  EXPECT_FALSE(collector.headEnded());
  collector.onHeaderLine("HTTP/1.0 302 Found\r\n");
  collector.onHeaderLine("Location: /next\r\n");
  EXPECT_FALSE(collector.headEnded());
  collector.onHeaderLine("\r\n");
  EXPECT_TRUE(collector.headEnded());
  collector.onHeaderLine("HTTP/1.0 200 OK\r\n");
  EXPECT_FALSE(collector.headEnded());
  collector.onHeaderLine("\n");
  EXPECT_TRUE(collector.headEnded());
}

TEST(Collecting, TakesRoomFromTheAnnouncedLengthWithinTheCap) {
  BodyCollector small(100);
  small.onHeaderLine("Content-Length: 5\r\n");
  small.onBodyBytes("a");
  EXPECT_GE(small.takeBody().capacity(), 6u);

  // An announced 200000 still gives room bounded by the cap of 64.
  BodyCollector capped(64);
  capped.onHeaderLine("Content-Length: 200000\r\n");
  capped.onBodyBytes("a");
  EXPECT_LT(capped.takeBody().capacity(), 1000u);
}

// Once LargestChunk bytes are in, the extra "b" needs room beyond them, so the collector reserves
// the announced 300000 in one step.
TEST(Collecting, GrowsPastTheFirstChunkToTheAnnouncedLengthInOneStep) {
  const std::string firstChunk(LargestChunk, 'a');
  BodyCollector large(1'000'000);
  large.onHeaderLine("Content-Length: 300000\r\n");
  large.onBodyBytes(firstChunk);
  large.onBodyBytes("b");
  EXPECT_GE(large.takeBody().capacity(), 300'000u);

  // The announced length is cut to the cap of 150000 before rounding to huge pages, which is again
  // kept within the cap.
  BodyCollector capped(150'000);
  capped.onHeaderLine("Content-Length: 99999999999\r\n");
  capped.onBodyBytes(firstChunk);
  capped.onBodyBytes("b");
  EXPECT_LT(capped.takeBody().capacity(), 2 * 150'000u);
}

// A body past HugePageWorthwhile goes into memory that asks for huge pages;
// it must come back byte for byte all the same.
TEST(Collecting, KeepsALargeAnnouncedBodyWhole) {
  std::string page(3 * HugePageWorthwhile + 12'345, '\0');
  // Multiplying by 131 modulo 251 gives neighbouring bytes different values, so a lost or shifted
  // piece changes the body.
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>(i * 131 % 251);
  BodyCollector collector(64u << 20);
  collector.onHeaderLine("Content-Length: " + std::to_string(page.size()) + "\r\n");
  for (std::size_t at = 0; at < page.size(); at += LargestChunk) {
    ASSERT_TRUE(collector.onBodyBytes(std::string_view(page).substr(at, LargestChunk)));
  }
  EXPECT_FALSE(collector.arrivedShort());
  // EXPECT_TRUE with == does not print the two multi-megabyte strings on failure, which EXPECT_EQ
  // would.
  EXPECT_TRUE(collector.takeBody() == page);
}

}  // namespace
}  // namespace drovane
