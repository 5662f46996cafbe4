// Servers that answer badly on purpose: broken framing, lying lengths,
// floods of header or body bytes, and bytes dripped slowly. Each must end
// the fetch with its documented outcome and a bounded body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/net/curl_wire_test.h"
#include "testsupport/table_rows.h"

namespace drovane::testing {
namespace {

using namespace std::chrono_literals;

struct HostileCase {
  std::string name;
  Script script;
  std::string body;
  FetchFailure failure;
  long status;
};

class HostileAnswer : public WireTest, public ::testing::WithParamInterface<const HostileCase*> {};

TEST_P(HostileAnswer, EndsWithTheDocumentedOutcome) {
  RawHttpServer server({GetParam()->script});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, GetParam()->failure);
  EXPECT_EQ(outcome.status, GetParam()->status);
  EXPECT_EQ(outcome.body, GetParam()->body);
}

using enum FetchFailure;

Script answerThenClose(int status, const std::vector<std::string>& headers, std::string_view body) {
  return Script{sendBytes(rawAnswer(status, headers, body)), closeConnection()};
}

Script chunked(std::string_view chunks) { return answerThenClose(200, {"Transfer-Encoding: chunked"}, chunks); }

INSTANTIATE_TEST_SUITE_P(
    Framing, HostileAnswer,
    rowsOf(std::vector<HostileCase>{
        HostileCase{"StopsInTheStatusLine", Script{sendBytes("HTTP/1.0 20"), closeConnection()}, "", TransferBroken, 0},
        HostileCase{"StopsMidHeader", Script{sendBytes("HTTP/1.0 200 OK\r\nContent-Le"), closeConnection()}, "",
                    TransferBroken, 200},
        HostileCase{"StopsBeforeTheBlankLine", Script{sendBytes("HTTP/1.0 200 OK\r\nServer: x\r\n"), closeConnection()},
                    "", TransferBroken, 200},
        HostileCase{"NotHttpAtAll", replyWith("SSH-2.0-OpenSSH\r\n\r\nbody"), "", TransferBroken, 0},
        HostileCase{"StatusOutOfRange", replyWith("HTTP/1.0 999 Odd\r\n\r\nbody"), "body", None, 999},
        HostileCase{"StatusNotANumber", replyWith("HTTP/1.0 abc OK\r\n\r\nbody"), "", TransferBroken, 0},
        HostileCase{"NoContentWithABody", replyWith("HTTP/1.0 204 No Content\r\n\r\nbody"), "", None, 204},
        HostileCase{"NegativeLength", replyWith(rawAnswer(200, {"Content-Length: -5"}, "body")), "body", None, 200},
        HostileCase{"HugeLength", replyWith(rawAnswer(200, {"Content-Length: 99999999999999999999"}, "body")), "body",
                    TransferBroken, 200},
        HostileCase{"LengthTooLongForItsBuffer",
                    replyWith(rawAnswer(200, {"Content-Length: " + std::string(40, '9')}, "body")), "body", None, 200},
        HostileCase{"LengthWithTrailingGarbage", replyWith(rawAnswer(200, {"Content-Length: 4x"}, "body")), "body",
                    None, 200},
        HostileCase{"Chunked", chunked("4\r\nbody\r\n3\r\n+ok\r\n0\r\n\r\n"), "body+ok", None, 200},
        HostileCase{"ChunkSizeNotHex", chunked("4\r\nbody\r\nzz\r\nmore\r\n0\r\n\r\n"), "body", TransferBroken, 200},
        HostileCase{"ChunkSizeNegative", chunked("-1\r\nbody\r\n0\r\n\r\n"), "", TransferBroken, 200},
        HostileCase{"ChunkSizeOverflowing", chunked("FFFFFFFFFFFFFFFFFFFFFF\r\nbody\r\n0\r\n\r\n"), "", TransferBroken,
                    200},
        HostileCase{"ChunkLongerThanItsData", chunked("100\r\nshort"), "short", TransferBroken, 200},
        HostileCase{"NoLastChunk", chunked("4\r\nbody\r\n"), "body", TransferBroken, 200}}),
    [](const auto& info) { return info.param->name; });

std::string headerLine(std::size_t valueBytes) { return "X-Filler: " + std::string(valueBytes, 'h'); }

// An answer 200 "body" behind a flood of header bytes. The flood goes out as
// one piece sent again and again, so that the table's row holds the piece:
// the row is made as each test program starts.
Script behindFlood(std::vector<Step> flood) {
  Script script{sendBytes("HTTP/1.0 200 OK\r\n")};
  script.insert(script.end(), flood.begin(), flood.end());
  script.push_back(sendBytes("\r\nbody"));
  return script;
}

// One header line whose value is valueBytes long.
Script answerWithLineOf(std::size_t valueBytes) {
  const std::size_t Piece = 1024;
  return behindFlood({sendBytes("X-Filler: "), sendRepeated(std::string(Piece, 'h'), valueBytes / Piece),
                      sendBytes(std::string(valueBytes % Piece, 'h') + "\r\n")});
}

// 1,100 header lines of a kilobyte.
Script answerWithManyLines() { return behindFlood({sendRepeated(headerLine(1000) + "\r\n", 1100)}); }

// libcurl takes header lines of up to 100 KiB and 300 KiB of headers in all;
// beyond, the answer is refused rather than held.
INSTANTIATE_TEST_SUITE_P(
    HeaderFlood, HostileAnswer,
    rowsOf(std::vector<HostileCase>{
        HostileCase{"LineJustUnder100KiB", answerWithLineOf(100 * 1024 - 20), "body", None, 200},
        HostileCase{"LineOf100KiB", answerWithLineOf(100 * 1024), "", TransferBroken, 200},
        HostileCase{"LineOf1MiB", answerWithLineOf(1024 * 1024), "", TransferBroken, 200},
        HostileCase{"ManyLinesOverAMebibyte", answerWithManyLines(), "", TransferBroken, 200},
        HostileCase{"EndlessInterimAnswers",
                    Script{sendRepeated("HTTP/1.1 100 Continue\r\n\r\n", 100'000'000)}, "", TransferBroken, 100},
        HostileCase{"NulInAHeader", replyWith(rawAnswer(200, {std::string("X-Odd: a\0b", 10)}, "body")), "",
                    TransferBroken, 200}}),
    [](const auto& info) { return info.param->name; });

class HeaderFloodWording : public WireTest {};

// libcurl speaks of running out of memory when a header line passes its
// limit; what the user must hear is that the server's answer was at fault.
// Too many lines it words well itself.
TEST_F(HeaderFloodWording, SaysTheHeadersAreTooLarge) {
  const struct {
    Script flood;
    std::string message;
  } cases[] = {
      {answerWithLineOf(100 * 1024), "the server's headers are too large"},
      {answerWithLineOf(1024 * 1024), "the server's headers are too large"},
      {answerWithManyLines(), "Too large response headers: 307665 > 307200"},
  };
  for (const auto& c : cases) {
    RawHttpServer server({c.flood});
    const FetchOutcome outcome = fetch(server.origin() + "/");
    EXPECT_EQ(outcome.failure, TransferBroken);
    EXPECT_EQ(outcome.details.clientMessage, c.message);
  }
}

class FoldedLine : public WireTest, public ::testing::WithParamInterface<std::string> {};

// A line that starts with a blank continues the header before it. As the
// first line of a head it continues nothing: libcurl 7.88 would then append
// it to the last header of the transfer before on the same handle, which it
// has freed. Such an answer is malformed, whatever came before on the
// client. A fold after a header is the server's right, and is read as one
// line.
TEST_P(FoldedLine, WithNothingToContinueEndsTheFetchAsMalformed) {
  const Script withAHeader = replyWith(okAnswer());
  const Script foldedFirst = replyWith("HTTP/1.0 200 OK\r\n" + GetParam() + "X-Note: more\r\n\r\nbody");
  RawHttpServer server({withAHeader, foldedFirst, withAHeader});
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  const FetchOutcome folded = fetch(server.origin() + "/");
  EXPECT_EQ(folded.failure, TransferBroken);
  EXPECT_EQ(folded.body, "");
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok") << "the handle is sound for the next fetch";
}

INSTANTIATE_TEST_SUITE_P(Blanks, FoldedLine, ::testing::Values(" ", "\t", "  \t"));

TEST_F(FoldedLine, AfterAHeaderIsReadAsPartOfIt) {
  RawHttpServer server({replyWith(okAnswer()), replyWith("HTTP/1.0 200 OK\r\nX-Note: one\r\n two: 2\r\n\r\nbody")});
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, None);
  EXPECT_EQ(outcome.body, "body");
}

struct EndlessCase {
  std::string name;
  std::vector<std::string> headers;
  std::size_t capacityLimit;  // the most room the body may take
};

class EndlessBody : public WireTest, public ::testing::WithParamInterface<EndlessCase> {};

// The real cap, reached by a server that would send a gibibyte: the fetch
// keeps exactly the first 64 MiB, in one buffer whose room stays bounded
// whatever length the server announces, and hangs up.
TEST_P(EndlessBody, StopsAtTheCap) {
  ASSERT_EQ(settings.bodyCap, FetchSettings{}.bodyCap);
  const std::string piece(1024 * 1024, 'x');
  RawHttpServer server({Script{sendBytes(rawAnswer(200, GetParam().headers, "")), sendRepeated(piece, 1024)}});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::BodyCapReached);
  EXPECT_EQ(outcome.status, 200);
  ASSERT_EQ(outcome.body.size(), settings.bodyCap);
  EXPECT_LE(outcome.body.capacity(), GetParam().capacityLimit);
  EXPECT_EQ(outcome.body.find_first_not_of('x'), std::string::npos);
}

constexpr std::size_t Cap = FetchSettings{}.bodyCap;

INSTANTIATE_TEST_SUITE_P(
    Table, EndlessBody,
    ::testing::Values(EndlessCase{"NoLength", {}, 2 * Cap},
                      // Room for the announced length is taken at once, but never past the cap.
                      EndlessCase{"HugeLength", {"Content-Length: 999999999999999999"}, Cap},
                      EndlessCase{"LengthJustOverTheCap", {"Content-Length: " + std::to_string(Cap + 1)}, Cap}),
    [](const auto& info) { return info.param.name; });

struct DripCase {
  std::string name;
  Script script;
  FetchFailure failure;
  std::string body;
};

// One byte now and then, each a tenth of the idle time after the last: a
// margin a loaded machine does not use up. The drips take longer in all than
// the idle time, so an idle limit counted from the start would cut them off.
class Drip : public WireTest, public ::testing::WithParamInterface<DripCase> {
 protected:
  Drip() { settings.idleTimeout = 1s; }
};

TEST_P(Drip, EndsWithTheDocumentedOutcome) {
  RawHttpServer server({GetParam().script});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, GetParam().failure);
  EXPECT_EQ(outcome.body, GetParam().body);
}

Script withPrefix(Script prefix, const Script& rest) {
  prefix.insert(prefix.end(), rest.begin(), rest.end());
  return prefix;
}

const std::string Header = rawAnswer(200, {}, "");
const std::string DrippedBody = "abcdefghijklmnopqrst";  // 2 s at a byte every 100 ms

INSTANTIATE_TEST_SUITE_P(
    Table, Drip,
    ::testing::Values(
        // Every byte comes within the idle time, so the answer is read
        // whole, also when one header line takes longer than that.
        DripCase{"BodyByteEvery100ms", withPrefix({sendBytes(Header)}, dripped(DrippedBody, 1, 100ms)), None,
                 DrippedBody},
        DripCase{"HeaderByteEvery100ms", withPrefix(dripped("HTTP/1.0 200 OK\r\n", 1, 100ms), {sendBytes("\r\nbody")}),
                 None, "body"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovane::testing
