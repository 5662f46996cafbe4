/*
 * Drives BodyRelay through tables of header lines and body pieces, then checks what reaches a
 * KeepingReceiver and what the relay reports. A status line starts a new answer, so only the last
 * answer's body, cap and announced length count. A blank line ends that answer's head. Body bytes
 * go on up to the cap, and onBodyBytes returns false once the cap is passed or the receiver wants
 * no more.
 */
#include "net/body_relay.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "testsupport/net/keeping_receiver.h"

namespace drovane {
namespace {

using testing::KeepingReceiver;

// One call to feed the relay: a whole header line or a run of body bytes.
struct Piece {
  bool isHeader;
  std::string bytes;
};

// Header lines get their CRLF ending, so the relay is given whole lines.
Piece header(std::string line) { return {true, std::move(line) + "\r\n"}; }
Piece body(std::string bytes) { return {false, std::move(bytes)}; }

// As `enough`, a count the receiver never reaches, so it never stops the transfer.
constexpr std::size_t Unlimited = std::string::npos;

// expectedBody is what the receiver should hold once every piece is fed; the three flags are what
// the relay should report by then.
struct RelayCase {
  std::string name;
  std::size_t cap;
  std::size_t enough;  // bytes after which the receiver wants no more
  std::vector<Piece> pieces;
  std::string expectedBody;
  bool capReached;
  bool stoppedEarly;
  bool arrivedShort;
};

class Relaying : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relaying, PassesOnTheLastAnswersBody) {
  KeepingReceiver receiver(GetParam().enough);
  BodyRelay relay(receiver, GetParam().cap);
  bool keptGoing = true;
  for (const Piece& piece : GetParam().pieces) {
    if (piece.isHeader) {
      relay.onHeaderLine(piece.bytes);
    } else {
      keptGoing = relay.onBodyBytes(piece.bytes);
    }
  }
  // keptGoing holds only the last onBodyBytes result. In ReceiverStopsTheTransfer, "cdef" takes
  // the total to 6, past enough 4. The later "gh" still returns false and is not kept.
  EXPECT_EQ(keptGoing, !GetParam().capReached && !GetParam().stoppedEarly);
  EXPECT_EQ(relay.capReached(), GetParam().capReached);
  EXPECT_EQ(relay.stoppedEarly(), GetParam().stoppedEarly);
  EXPECT_EQ(relay.arrivedShort(), GetParam().arrivedShort);
  EXPECT_EQ(receiver.body, GetParam().expectedBody);
}

// Cap cases, traced with cap 10. Eight bytes then seven keep "123456789a" and reach the cap. Five
// plus five fill it without reaching it, while ten then one reach it. A status line between pieces
// resets the count. A length text of 32 bytes or more, or one that reads as 0 or less, announces
// nothing, so no body counts as short against it.
INSTANTIATE_TEST_SUITE_P(
    Table, Relaying,
    ::testing::Values(
        RelayCase{"Plain", 100, Unlimited, {header("HTTP/1.0 200 OK"), body("abc"), body("def")}, "abcdef", false,
                  false, false},
        RelayCase{"StatusLineStartsNewAnswer",
                  100,
                  Unlimited,
                  {header("HTTP/1.0 302 Found"), body("moved"), header("HTTP/1.0 200 OK"), body("final")},
                  "final",
                  false,
                  false,
                  false},
        RelayCase{"CapCutsInsideAPiece", 10, Unlimited, {body("12345678"), body("9abcdef")}, "123456789a", true, false,
                  false},
        RelayCase{"ExactlyTheCap", 10, Unlimited, {body("12345"), body("67890")}, "1234567890", false, false, false},
        RelayCase{"OneByteOverTheCap", 10, Unlimited, {body("1234567890"), body("x")}, "1234567890", true, false,
                  false},
        RelayCase{"CapCountsOnlyTheLastAnswer",
                  10,
                  Unlimited,
                  {body("12345678"), header("HTTP/1.0 200 OK"), body("1234567890")},
                  "1234567890",
                  false,
                  false,
                  false},
        RelayCase{"ReceiverStopsTheTransfer", 100, 4, {body("ab"), body("cdef"), body("gh")}, "abcdef", false, true,
                  false},
        // The outcome is known: a body shorter than announced is no fault.
        RelayCase{"StoppedBeforeTheAnnouncedEnd", 100, 2, {header("Content-Length: 50"), body("abc")}, "abc", false,
                  true, true},
        RelayCase{"EmptyPieceIsNotPassedOn", 100, 0, {body("")}, "", false, false, false},
        RelayCase{"ShorterThanAnnounced", 100, Unlimited, {header("Content-Length: 10"), body("12345")}, "12345",
                  false, false, true},
        RelayCase{"LongerThanAnnounced", 100, Unlimited, {header("content-length:5"), body("1234567890")},
                  "1234567890", false, false, false},
        RelayCase{"AnnouncedExactly", 100, Unlimited, {header("CONTENT-LENGTH:  \t5 "), body("12345")}, "12345",
                  false, false, false},
        RelayCase{"UnreadableLength", 100, Unlimited, {header("Content-Length: many"), body("12345")}, "12345", false,
                  false, false},
        RelayCase{"LengthTextTooLong", 100, Unlimited,
                  {header("Content-Length: " + std::string(31, '0') + "9"), body("1")}, "1", false, false, false},
        RelayCase{"EarlierAnswersLengthForgotten",
                  100,
                  Unlimited,
                  {header("HTTP/1.0 302 Found"), header("Content-Length: 50"), header("HTTP/1.0 200 OK"), body("ok")},
                  "ok",
                  false,
                  false,
                  false},
        RelayCase{"OtherHeadersIgnored", 100, Unlimited, {header("X-Content-Length: 50"), body("ok")}, "ok", false,
                  false, false}),
    [](const auto& info) { return info.param.name; });

// headEnded turns true on a blank line, whether "\r\n" or "\n", and back to false on the next
// status line.
TEST(Relaying, TellsWhenTheLastAnswersHeadEnded) {
  KeepingReceiver receiver(Unlimited);
  BodyRelay relay(receiver, 100);
  EXPECT_FALSE(relay.headEnded());
  relay.onHeaderLine("HTTP/1.0 302 Found\r\n");
  relay.onHeaderLine("Location: /next\r\n");
  EXPECT_FALSE(relay.headEnded());
  relay.onHeaderLine("\r\n");
  EXPECT_TRUE(relay.headEnded());
  relay.onHeaderLine("HTTP/1.0 200 OK\r\n");
  EXPECT_FALSE(relay.headEnded());
  relay.onHeaderLine("\n");
  EXPECT_TRUE(relay.headEnded());
}

// A receiver is told to start over only when it was given bytes of an
// earlier answer.
TEST(Relaying, RestartsTheReceiverOnlyAfterBodyBytes) {
  // Status lines with no body bytes before them leave the receiver alone. After "who?", the next
  // status line restarts it once and empties its body.
  KeepingReceiver receiver(Unlimited);
  BodyRelay relay(receiver, 100);
  relay.onHeaderLine("HTTP/1.0 100 Continue\r\n");
  relay.onHeaderLine("HTTP/1.0 401 Unauthorized\r\n");
  EXPECT_EQ(receiver.restarts, 0);
  relay.onBodyBytes("who?");
  relay.onHeaderLine("HTTP/1.0 200 OK\r\n");
  EXPECT_EQ(receiver.restarts, 1);
  EXPECT_EQ(receiver.body, "");
}

}  // namespace
}  // namespace drovane
