// The wire cases every HTTP client of the page fetch must treat alike, run
// against the libcurl client and against the WinINet client under Wine:
// the request target each link gives, the links that send nothing, the
// answers with the outcome each must give (any status, any length, bodies
// cut short or reset, bytes dripped, bodies left undecoded),.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "net/fetch_outcome.h"
#include "testsupport/net/raw_http_server.h"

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
                 Script{sendBytes(rawAnswer(200, {}, patterned(3'000))), awaitClientRead(), resetConnection()},
                 patterned(3'000), TransferBroken, 200},
      AnswerCase{"Dripped", dripped(rawAnswer(200, {}, patterned(2'000)), 150, 2ms), patterned(2'000), None, 200},
      AnswerCase{"CompressedNotDecoded", replyWith(rawAnswer(200, {"Content-Encoding: gzip"}, Gzipped)), Gzipped,
                 None, 200},
      AnswerCase{"BinaryUnchanged", replyWith(rawAnswer(200, {withLength(Binary)}, Binary)), Binary, None, 200},
      AnswerCase{"NoAnswerAtAll", Script{closeConnection()}, "", TransferBroken, 0}};
}

// Answers to a fetch whose body cap is CapCaseBytes: a longer body ends at
// the cap with exactly its first bytes; one of just the cap passes whole.
inline constexpr std::size_t CapCaseBytes = 1'000;

inline std::vector<AnswerCase> capCases() {
  using enum FetchFailure;
  return {AnswerCase{"LongerThanTheCap", replyWith(rawAnswer(200, {}, patterned(50'000))), patterned(CapCaseBytes),
                     BodyCapReached, 200},
          AnswerCase{"ExactlyTheCap", replyWith(rawAnswer(200, {withLength(patterned(CapCaseBytes))}, patterned(CapCaseBytes))),
                     patterned(CapCaseBytes), None, 200}};
}

// Servers that fall silent for far longer than a fetch waits for data,
// SilenceCaseIdle: the fetch ends, timed out, with what had arrived.
inline constexpr std::chrono::milliseconds SilenceCaseIdle{1000};

inline std::vector<AnswerCase> silenceCases() {
  using namespace std::chrono_literals;
  using enum FetchFailure;
  return {AnswerCase{"HalfAHeader", Script{sendBytes("HTTP/1.0 200 OK\r\nServer: x"), pauseFor(20s)}, "", TimedOut, 200},
          AnswerCase{"PartOfTheBody", Script{sendBytes(rawAnswer(200, {}, "first part")), pauseFor(20s), sendBytes("late")},
                     "first part", TimedOut, 200}};
}

struct TargetCase {
  std::string name;
  std::string before;  // text in front of the link
  std::string after;   // text after scheme://host:port
  std::string target;  // the request line's target
};

inline std::vector<TargetCase> targetCases() {
  return {{"NoPath", "", "", "/"},
          {"QueryWithoutPath", "", "?a=1", "/?a=1"},
          {"FragmentCut", "", "/s/1abc#part", "/s/1abc"},
          {"QueryUnchanged", "", "/share/link?shareid=123&uk=456", "/share/link?shareid=123&uk=456"},
          {"EscapesUnchanged", "", "/a%20b%2F?q=%41%2e", "/a%20b%2F?q=%41%2e"},
          {"BadEscapeUnchanged", "", "/a%zz%4", "/a%zz%4"},
          {"SpaceAndHighBytesEscaped", "", "/a b/\xB0\xA1?k=\xC4\xE3", "/a%20b/%B0%A1?k=%C4%E3"},
          {"DotSegmentsResolved", "", "/a/./b/../c", "/a/c"},
          {"BlanksAroundDropped", " \t", "/p \r\n", "/p"},
          {"Target2047", "", "/" + std::string(2046, 't'), "/" + std::string(2046, 't')}};
}

struct RefusedLinkCase {
  std::string name;
  std::string link;  // HOSTPORT stands for a listening server's 127.0.0.1:port
  FetchFailure failure;
};

inline std::string withHostPort(std::string link, int port) {
  const std::size_t at = link.find("HOSTPORT");
  if (at != std::string::npos) link.replace(at, 8, "127.0.0.1:" + std::to_string(port));
  return link;
}

inline std::vector<RefusedLinkCase> refusedLinkCases() {
  using enum FetchFailure;
  return {{"Empty", "", EmptyLink},
          {"Blanks", " \t\r\n", EmptyLink},
          {"NoScheme", "HOSTPORT/s/1abc", InvalidLink},
          {"FtpScheme", "ftp://HOSTPORT/", UnsupportedScheme},
          {"CrLfInPath", "http://HOSTPORT/a\r\nX-Injected: 1", InvalidLink},
          {"LfInQuery", "http://HOSTPORT/a?b\nc", InvalidLink},
          {"NulInPath", std::string("http://HOSTPORT/a\0b", 19), InvalidLink},
          {"EscapeByteInQuery", "http://HOSTPORT/a?b\x1B[2J", InvalidLink},
          {"DelInFragment", "http://HOSTPORT/a#b\x7F", InvalidLink},
          {"TabInside", "http://HOSTPORT/a\tb", InvalidLink},
          {"VerticalTabInHost", "http://127.0.0.1\x0B.x/", InvalidLink},
          {"CrLfInUser", "http://u\r\nX-Injected: 1:p@HOSTPORT/", InvalidLink},
          {"LfInPassword", "http://u:p\nq@HOSTPORT/", InvalidLink},
          {"SpacesOnly", std::string(1000, ' '), EmptyLink},
          {"OneMebibyteLink", "http://HOSTPORT/" + std::string(1024 * 1024, 'm'), InvalidLink},
          {"OneMebibyteHost", "http://" + std::string(1024 * 1024, 'h') + "/", InvalidLink},
          {"Host256", "http://" + std::string(256, 'h') + "/", InvalidLink},
          {"Target2048", "http://HOSTPORT/" + std::string(2047, 't'), InvalidLink},
          {"FragmentCountsToo", "http://HOSTPORT/" + std::string(2040, 't') + "#" + std::string(6, 'f'), InvalidLink}};
}

}  // namespace drovane::testing
