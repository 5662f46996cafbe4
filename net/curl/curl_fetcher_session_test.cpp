// What carries from one request to the next: cookies in the fetcher's one
// store, and credentials from the link, offered only when a server asks.
// Fetches one after another run on the same libcurl handle, so nothing else
// of one fetch may reach the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "testsupport/net/curl_wire_test.h"
#include "testsupport/net/keeping_receiver.h"
#include "testsupport/net/refusing_port.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

class Cookies : public WireTest {};

TEST_F(Cookies, SetByAnAnswerAreSentWithTheNextRequest) {
  RawHttpServer server({replyOk({"Set-Cookie: sid=abc; Path=/"}), replyOk()});
  fetch(server.origin() + "/first");
  fetch(server.origin() + "/second");
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[0], "Cookie"), IsEmpty());
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAre("Cookie: sid=abc"));
}

TEST_F(Cookies, SetByARedirectAnswerAreKept) {
  RawHttpServer server({replyWith(rawAnswer(302, {"Set-Cookie: step=1; Path=/", "Location: /next"}, "")), replyOk(), replyOk()});
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  fetch(server.origin() + "/again");
  ASSERT_THAT(server.requests(), SizeIs(3));
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAre("Cookie: step=1"));
  EXPECT_THAT(headersNamed(server.requests()[2], "Cookie"), ElementsAre("Cookie: step=1"));
}

TEST_F(Cookies, OneStoreServesFetchesOnManyThreads) {
  constexpr int Threads = 6;
  std::vector<Script> scripts;
  for (int i = 0; i < Threads; ++i) scripts.push_back(replyOk({"Set-Cookie: c" + std::to_string(i) + "=1; Path=/"}));
  scripts.push_back(replyOk());
  RawHttpServer server(std::move(scripts));
  // Made here, before the threads race to make it on first use.
  PageFetcher& shared = fetcher();
  std::vector<std::thread> fetches;
  std::vector<FetchOutcome> outcomes(Threads);
  for (int i = 0; i < Threads; ++i) {
    fetches.emplace_back([&, i] { outcomes[i] = shared.fetch(server.origin() + "/" + std::to_string(i)); });
  }
  for (std::thread& thread : fetches) thread.join();
  for (const FetchOutcome& outcome : outcomes) EXPECT_EQ(outcome.body, "ok");

  fetch(server.origin() + "/last");
  ASSERT_THAT(server.requests(), SizeIs(Threads + 1));
  const std::vector<std::string> cookie = headersNamed(server.requests().back(), "Cookie");
  ASSERT_THAT(cookie, SizeIs(1));
  for (int i = 0; i < Threads; ++i) EXPECT_THAT(cookie[0], HasSubstr("c" + std::to_string(i) + "=1"));
}

struct ChallengeCase {
  std::string name;
  std::string challenge;      // the WWW-Authenticate header line
  std::string authorization;  // how the answering Authorization line starts
};

class Credentials : public WireTest, public ::testing::WithParamInterface<ChallengeCase> {};

TEST_P(Credentials, AreOfferedOnlyAfterAChallenge) {
  RawHttpServer server({replyWith(rawAnswer(401, {GetParam().challenge}, "who?")), replyOk()});
  const FetchOutcome outcome = fetch("http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/");
  EXPECT_EQ(outcome.body, "ok");
  EXPECT_EQ(outcome.status, 200);
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[0], "Authorization"), IsEmpty());
  EXPECT_THAT(headersNamed(server.requests()[1], "Authorization"), ElementsAre(StartsWith(GetParam().authorization)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Credentials,
    ::testing::Values(ChallengeCase{"Basic", "WWW-Authenticate: Basic realm=\"share\"",
                                    "Authorization: Basic dXNlcjpzZWNyZXQ="},
                      ChallengeCase{"Digest", "WWW-Authenticate: Digest realm=\"share\", nonce=\"n0nce\", qop=\"auth\"",
                                    "Authorization: Digest username=\"user\""}),
    [](const auto& info) { return info.param.name; });

struct UserInfoCase {
  std::string name;
  std::string userInfo;       // as written in the link, before the host
  std::string authorization;  // the Basic answer to the challenge
};

class UserInfo : public WireTest, public ::testing::WithParamInterface<UserInfoCase> {};

// The link is split at its last '@'; user name and password go out as
// written, escapes and all, and never change which host is asked.
TEST_P(UserInfo, IsSplitOffTheHostAndSentAsWritten) {
  RawHttpServer server({replyWith(rawAnswer(401, {"WWW-Authenticate: Basic realm=\"share\""}, "who?")), replyOk()});
  const FetchOutcome outcome = fetch("http://" + GetParam().userInfo + "@127.0.0.1:" + std::to_string(server.port()) + "/");
  EXPECT_EQ(outcome.body, "ok");
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[1], "Host"), ElementsAre(StartsWith("Host: 127.0.0.1:")));
  EXPECT_THAT(headersNamed(server.requests()[1], "Authorization"), ElementsAre(GetParam().authorization));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserInfo,
    ::testing::Values(UserInfoCase{"EscapedAtAndColon", "us%40er:pa%3Ass", "Authorization: Basic dXMlNDBlcjpwYSUzQXNz"},
                      UserInfoCase{"RawAtAndColon", "a@b:c:d", "Authorization: Basic YUBiOmM6ZA=="},
                      UserInfoCase{"BytesAbove127", "\xB0\xA1:\xC4\xE3", "Authorization: Basic sKE6xOM="},
                      UserInfoCase{"EmptyPassword", "user:", "Authorization: Basic dXNlcjo="}),
    [](const auto& info) { return info.param.name; });

TEST_F(Credentials, AreNotSentWithoutAChallenge) {
  RawHttpServer server({replyOk()});
  fetch("http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/");
  ASSERT_THAT(server.requests(), SizeIs(1));
  EXPECT_THAT(headersNamed(server.requests()[0], "Authorization"), IsEmpty());
}

TEST_F(Credentials, StayWithTheLinksHostAfterARedirect) {
  // The redirect names the same server and port under another name, so
  // only the host differs. However often the client asks there, it must
  // never bring the link's credentials.
  RawHttpServer server(4, [&server](std::size_t index, const std::string&) {
    if (index == 0) {
      return replyWith(rawAnswer(302, {"Location: http://localhost:" + std::to_string(server.port()) + "/next"}, ""));
    }
    return replyWith(rawAnswer(401, {"WWW-Authenticate: Basic realm=\"other\""}, "who?"));
  });
  const FetchOutcome outcome = fetch("http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/");
  EXPECT_EQ(outcome.status, 401);
  EXPECT_EQ(outcome.body, "who?");
  ASSERT_THAT(server.requests(), SizeIs(::testing::Ge(2u)));
  EXPECT_THAT(headersNamed(server.requests()[1], "Host"), ElementsAre(StartsWith("Host: localhost:")));
  for (const std::string& request : server.requests()) {
    EXPECT_THAT(headersNamed(request, "Authorization"), IsEmpty());
  }
}

class OneFetchAfterAnother : public WireTest {};

// Once a server has asked for credentials, libcurl remembers the scheme it
// settled on; the next fetch must still wait to be asked, and a link without
// credentials must never be answered with the last link's.
TEST_F(OneFetchAfterAnother, StartsWithoutTheLastFetchsCredentials) {
  const Script challenge = replyWith(rawAnswer(401, {"WWW-Authenticate: Basic realm=\"share\""}, "who?"));
  RawHttpServer server({challenge, replyOk(), challenge, replyOk(), challenge});
  const std::string withCredentials = "http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/";
  EXPECT_EQ(fetch(withCredentials).status, 200);
  EXPECT_EQ(fetch(withCredentials).status, 200);
  EXPECT_EQ(fetch(server.origin() + "/plain").status, 401);
  ASSERT_THAT(server.requests(), SizeIs(5));
  for (const std::size_t first : {0u, 2u, 4u}) {
    EXPECT_THAT(headersNamed(server.requests()[first], "Authorization"), IsEmpty()) << "request " << first;
  }
  EXPECT_THAT(headersNamed(server.requests()[3], "Authorization"), ElementsAre(StartsWith("Authorization: Basic")));
}

TEST_F(OneFetchAfterAnother, ReportsOnlyWhatItsOwnAnswerSaid) {
  RefusingPort refusing;
  RawHttpServer server({replyWith(rawAnswer(503, {"Retry-After: 7"}, "busy")), replyOk(), replyOk()});
  const FetchOutcome busy = fetch(server.origin() + "/busy");
  EXPECT_EQ(busy.details.retryAfter, std::chrono::seconds(7));
  const FetchOutcome next = fetch(server.origin() + "/next");
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(next.details.retryAfter, std::nullopt);

  EXPECT_EQ(fetch("http://127.0.0.1:" + std::to_string(refusing.port()) + "/").failure, FetchFailure::ConnectFailed);
  const FetchOutcome after = fetch(server.origin() + "/after");
  EXPECT_EQ(after.failure, FetchFailure::None);
  EXPECT_EQ(after.status, 200);
  EXPECT_THAT(after.details.clientMessage, IsEmpty());
  EXPECT_EQ(after.details.peer, "127.0.0.1:" + std::to_string(server.port()));
}

// A fetch that ends before the server does must not leave its connection
// open in the handle: the server below sends without end, and serves its
// connections one after another, so a connection left open would keep it
// from ever answering the next fetch.
TEST_F(OneFetchAfterAnother, LeavesNoConnectionOpen) {
  const Script endless = {sendBytes("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n"),
                          sendRepeated(std::string(1024, 'x'), 100000)};
  RawHttpServer server({endless, endless, replyOk()});
  for (int i = 0; i < 2; ++i) {
    KeepingReceiver receiver(4096);
    const FetchOutcome stopped = fetcher().fetchInto(server.origin() + "/", receiver);
    EXPECT_TRUE(stopped.stoppedEarly);
  }
  EXPECT_EQ(fetch(server.origin() + "/last").body, "ok");
}

}  // namespace
}  // namespace drovane::testing
