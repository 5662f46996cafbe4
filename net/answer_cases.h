// The answers every HTTP client of the page fetch must treat alike, with
// the outcome each must give: any status, any length, bodies cut short or
// reset, bytes dripped, bodies left undecoded. Shared by the wire tests of
// the libcurl client and of the WinINet client under Wine.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "net/fetch_outcome.h"
#include "testsupport/raw_http_server.h"

namespace drovane::testing {

// Bytes that show where a cut falls: every position holds a different
// pattern than its neighbours.
inline std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

inline std::string withLength(std::string_view body) { return "Content-Length: " + std::to_string(body.size()); }

struct AnswerCase {
  std::string name;
  Script script;
  std::string body;
  FetchFailure failure;
  long status;
};

inline std::vector<AnswerCase> answerCases() {
  using namespace std::chrono_literals;
  using enum FetchFailure;
  const std::string Html = "<html><body>gone</body></html>";
  const std::string Gzipped("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\x05\x00", 14);
  const std::string Binary("a\0b\xff\r\n\0", 7);
  return {
      AnswerCase{"NotFoundBody", replyWith(rawAnswer(404, {withLength(Html)}, Html)), Html, None, 404},
      AnswerCase{"ServerErrorBody", replyWith(rawAnswer(500, {}, Html)), Html, None, 500},
      AnswerCase{"ContentLength5", replyWith(rawAnswer(200, {"Content-Length: 5"}, "hello")), "hello", None, 200},
      AnswerCase{"ContentLength200000", replyWith(rawAnswer(200, {"Content-Length: 200000"}, patterned(200'000))),
                 patterned(200'000), None, 200},
      AnswerCase{"NoContentLength", replyWith(rawAnswer(200, {}, patterned(30'000))), patterned(30'000), None, 200},
      AnswerCase{"LengthSmallerThanBody", replyWith(rawAnswer(200, {"Content-Length: 5"}, patterned(20'000))),
                 patterned(20'000), None, 200},
      AnswerCase{"LengthLargerThanBody", replyWith(rawAnswer(200, {"Content-Length: 100"}, patterned(50))),
                 patterned(50), TransferBroken, 200},
      AnswerCase{"LengthNotANumber", replyWith(rawAnswer(200, {"Content-Length: lots"}, "body")), "body", None, 200},
      AnswerCase{"EmptyBody", replyWith(rawAnswer(200, {"Content-Length: 0"}, "")), "", None, 200},
      AnswerCase{"EmptyBodyNoLength", replyWith(rawAnswer(200, {}, "")), "", None, 200},
      AnswerCase{"CutAfter3000Of10000",
                 Script{sendBytes(rawAnswer(200, {"Content-Length: 10000"}, patterned(3'000))), closeConnection()},
                 patterned(3'000), TransferBroken, 200},
      AnswerCase{"ResetAfter3000",
                 Script{sendBytes(rawAnswer(200, {}, patterned(3'000))), pauseFor(300ms), resetConnection()},
                 patterned(3'000), TransferBroken, 200},
      AnswerCase{"Dripped", dripped(rawAnswer(200, {}, patterned(2'000)), 150, 2ms), patterned(2'000), None, 200},
      AnswerCase{"CompressedNotDecoded", replyWith(rawAnswer(200, {"Content-Encoding: gzip"}, Gzipped)), Gzipped,
                 None, 200},
      AnswerCase{"BinaryUnchanged", replyWith(rawAnswer(200, {withLength(Binary)}, Binary)), Binary, None, 200},
      AnswerCase{"NoAnswerAtAll", Script{closeConnection()}, "", TransferBroken, 0}};
}

}  // namespace drovane::testing
