// How the fetcher treats what a server answers: any status, any length,
// redirects, broken and slow transfers, and the body cap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/net/curl_wire_test.h"
#include "testsupport/table_rows.h"
#include "testsupport/net/refusing_port.h"
#include "testsupport/net/silent_port.h"
#include "testsupport/net/wire_cases.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Each row is one AnswerCase, served as the single script of a fresh RawHttpServer.
class Answer : public WireTest, public ::testing::WithParamInterface<const AnswerCase*> {
 protected:
  // Fetches /page once and checks failure, status, body length and body against the row. The
  // content is compared through EXPECT_TRUE, so a mismatch is reported without printing either
  // body; the length check above shows the two sizes. The outcome is returned so that subclasses
  // can check more of it.
  FetchOutcome expectTheCasesOutcome() {
    RawHttpServer server({GetParam()->script});
    const FetchOutcome outcome = fetch(server.origin() + "/page");
    EXPECT_EQ(outcome.failure, GetParam()->failure);
    EXPECT_EQ(outcome.status, GetParam()->status);
    EXPECT_EQ(outcome.body.size(), GetParam()->body.size());
    EXPECT_TRUE(outcome.body == GetParam()->body);
    return outcome;
  }
};

TEST_P(Answer, GivesTheBodyAsItCame) { expectTheCasesOutcome(); }

class CappedAnswer : public Answer {
 protected:
  // Set in the fixture's constructor, so every cap row is fetched under CapCaseBytes.
  CappedAnswer() { settings.bodyCap = CapCaseBytes; }
};

TEST_P(CappedAnswer, EndsAtTheCapWithExactlyTheFirstBytes) { expectTheCasesOutcome(); }

class SilentAnswer : public Answer {
 protected:
  // Every silence row is fetched under SilenceCaseIdle as its idle limit.
  SilentAnswer() { settings.idleTimeout = SilenceCaseIdle; }
};

// ASSERT_TRUE leaves only this helper when no expired wait is reported, which keeps the
// dereferences below from running on an empty optional.
void expectExpiredWait(const FetchOutcome& outcome, ExpiredWait::Kind kind, std::chrono::milliseconds length) {
  ASSERT_TRUE(outcome.details.expiredWait);
  EXPECT_EQ(outcome.details.expiredWait->kind, kind);
  EXPECT_EQ(outcome.details.expiredWait->length, length);
}

// The fetch tells which wait ran out, for a reason that names it.
TEST_P(SilentAnswer, TooLongEndsTheFetchWithWhatArrived) {
  const FetchOutcome outcome = expectTheCasesOutcome();
  // Only a timed-out outcome must name its wait; rows that end some other way are judged by the
  // table alone.
  if (outcome.failure == FetchFailure::TimedOut) {
    expectExpiredWait(outcome, ExpiredWait::Kind::Silence, SilenceCaseIdle);
  }
}

using enum FetchFailure;

// Each instance is named by its row's name field, for example Table/Answer.NoAnswer.
const auto caseName = [](const auto& info) { return info.param->name; };
INSTANTIATE_TEST_SUITE_P(Table, Answer, rowsOf(answerCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Table, CappedAnswer, rowsOf(capCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Table, SilentAnswer, rowsOf(silenceCases()), caseName);
// Silences the WinINet client under Wine ends otherwise: a server that never
// answers is a broken transfer there, and a body is complete at its
// Content-Length even while the connection stays open.
INSTANTIATE_TEST_SUITE_P(
    LibcurlOnly, SilentAnswer,
    rowsOf(std::vector<AnswerCase>{
        AnswerCase{"NoAnswer", Script{pauseFor(20s)}, "", FetchFailure::TimedOut, 0},
                      // The body is read until the server hangs up, whatever its length says.
                      AnswerCase{"WholeBodyButHeldOpen",
                                 Script{sendBytes(rawAnswer(200, {"Content-Length: 4"}, "body")), pauseFor(20s)}, "body",
                                 FetchFailure::TimedOut, 200}}),
    caseName);

// With 2 redirects the server serves /hop1 and /hop2 as redirects, then "arrived" on the third
// connection: redirects + 1 scripts in all.
std::vector<Script> redirectChain(int redirects) {
  std::vector<Script> scripts;
  for (int i = 1; i <= redirects; ++i) scripts.push_back(redirectTo("/hop" + std::to_string(i)));
  scripts.push_back(replyWith(rawAnswer(200, {}, "arrived")));
  return scripts;
}

class Redirect : public WireTest {};

TEST_F(Redirect, GivesTheBodyOfTheLastAnswer) {
  RawHttpServer target({replyWith(rawAnswer(200, {}, "final page"))});
  RawHttpServer server({redirectTo(target.origin() + "/final?x=1")});
  const FetchOutcome outcome = fetch(server.origin() + "/s/1abc");
  EXPECT_EQ(outcome.body, "final page");
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(outcome.status, 200);
  ASSERT_EQ(target.requests().size(), 1u);
  // The query survives the redirect, and no Referer is sent to the target.
  EXPECT_EQ(requestLine(target.requests()[0]), "GET /final?x=1 HTTP/1.0");
  EXPECT_THAT(headersNamed(target.requests()[0], "Referer"), IsEmpty());
}

TEST_F(Redirect, FollowsTenInARow) {
  RawHttpServer server(redirectChain(10));
  EXPECT_EQ(fetch(server.origin() + "/").body, "arrived");
  // 10 redirects plus the final answer make 11 connections.
  EXPECT_EQ(server.connections(), 11);
}

TEST_F(Redirect, StopsAtTheEleventh) {
  RawHttpServer server(redirectChain(11));
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::TooManyRedirects);
  EXPECT_THAT(outcome.body, IsEmpty());
  // Still 11 connections: the fetch follows ten redirects, the eleventh is refused, and the final
  // answer's script is never served.
  EXPECT_EQ(server.connections(), 11);
}

TEST_F(Redirect, OnlyToHttpOrHttps) {
  RawHttpServer elsewhere({replyWith(rawAnswer(200, {}, "should not be asked"))});
  for (const std::string& location : {"ftp://127.0.0.1:" + std::to_string(elsewhere.port()) + "/",
                                      std::string("file:///etc/passwd")}) {
    RawHttpServer server({redirectTo(location)});
    const FetchOutcome outcome = fetch(server.origin() + "/");
    EXPECT_EQ(outcome.failure, FetchFailure::UnsupportedScheme) << location;
    EXPECT_THAT(outcome.body, IsEmpty()) << location;
  }
  // The ftp target points at a live server's port; zero connections show it was never reached.
  EXPECT_EQ(elsewhere.connections(), 0);
}

class SlowServer : public WireTest {};

TEST_F(SlowServer, TakingTooLongInAllEndsTheFetchWithWhatArrived) {
  settings.totalTimeout = 1500ms;
  // 100 bytes at one byte per 50 ms would take about 5 s, so the 1.5 s total limit cuts the body
  // to roughly 30 bytes: neither empty nor whole.
  RawHttpServer server({dripped(rawAnswer(200, {}, std::string(100, 'x')), 1, 50ms)});
  const FetchOutcome outcome = fetch(server.origin() + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::TimedOut);
  EXPECT_FALSE(outcome.body.empty());
  EXPECT_LT(outcome.body.size(), 100u);
  expectExpiredWait(outcome, ExpiredWait::Kind::Total, 1500ms);
}

// The connect time-out covers the TLS handshake: a server that takes the
// connection and never answers the greeting runs it out.
TEST_F(SlowServer, SilentHandshakeRunsOutTheConnectWait) {
  settings.connectTimeout = 300ms;
  SilentPort silent;
  const FetchOutcome outcome = fetch("https://127.0.0.1:" + std::to_string(silent.port()) + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::TimedOut);
  expectExpiredWait(outcome, ExpiredWait::Kind::Connect, 300ms);
}

class RefusedConnection : public WireTest {};

// A refused connection gets no answer at all, so the status stays 0 and the body stays empty.
TEST_F(RefusedConnection, IsReportedAsSuchWithNothingReceived) {
  RefusingPort refusing;
  const FetchOutcome outcome = fetch("http://127.0.0.1:" + std::to_string(refusing.port()) + "/");
  EXPECT_EQ(outcome.failure, FetchFailure::ConnectFailed);
  EXPECT_EQ(outcome.details.detail, FailureDetail::ConnectionRefused);
  EXPECT_THAT(outcome.body, IsEmpty());
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace drovane::testing
