// The WinINet fetch under Wine against the same loopback servers as the
// libcurl fetch: the servers run here, natively, and the Windows test program
// wininet_fetch_probe.exe, run under Wine, connects to them on 127.0.0.1.
// Each test runs the probe once with all its links, so that one fetcher
// serves them in order, as in the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/hex.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/refusing_port.h"
#include "testsupport/net/request_text.h"
#include "testsupport/net/stream_cases.h"
#include "testsupport/net/wire_cases.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using enum FetchFailure;

struct ProbeFetch {
  FetchFailure failure = None;
  long status = 0;
  bool stoppedEarly = false;
  long long retryAfter = -1;  // seconds; -1 for none
  std::string peer;           // "-" when nothing was sent
  std::string body;           // with --s2l, the converted link
};

// Wine passes the proxy variables on to WinINet's preconfigured settings;
// the base clears them so that none may catch the loopback traffic.
class WinInetWire : public ProxyFreeTest {
 protected:
  // One probe run: the links fetched in order by one fetcher.
  std::vector<ProbeFetch> fetchUnderWine(const std::vector<std::string>& links,
                                         const std::vector<std::string>& options = {}) {
    std::vector<std::string> args{DROVANE_WININET_PROBE};
    args.insert(args.end(), options.begin(), options.end());
    std::string input;
    for (const std::string& link : links) input += toHex(link) + "\n";
    const ProcessResult run = runProcess(DROVANE_WINE_RUN, args, input, std::chrono::seconds(120));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<ProbeFetch> fetches;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) fetches.push_back(parsed(line));
    EXPECT_THAT(fetches, SizeIs(links.size())) << run.out << run.err;
    fetches.resize(links.size());
    return fetches;
  }

  // The cases fetched in one probe run, each from a server of its own (a
  // server that holds one connection open serves no other meanwhile), with
  // the outcome each case says.
  void expectTheCasesOutcomes(const std::vector<AnswerCase>& cases, const std::vector<std::string>& options = {}) {
    std::vector<std::unique_ptr<RawHttpServer>> servers;
    std::vector<std::string> links;
    for (const AnswerCase& answer : cases) {
      servers.push_back(std::make_unique<RawHttpServer>(std::vector<Script>{answer.script}));
      links.push_back(servers.back()->origin() + "/" + answer.name);
    }
    const std::vector<ProbeFetch> fetches = fetchUnderWine(links, options);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      EXPECT_EQ(fetches[i].failure, cases[i].failure) << cases[i].name;
      EXPECT_EQ(fetches[i].status, cases[i].status) << cases[i].name;
      EXPECT_EQ(fetches[i].body.size(), cases[i].body.size()) << cases[i].name;
      EXPECT_TRUE(fetches[i].body == cases[i].body) << cases[i].name;
    }
  }

 private:
  static ProbeFetch parsed(const std::string& line) {
    std::istringstream fields(line);
    int failure = 0;
    ProbeFetch fetch;
    std::string bodyHex;
    int stoppedEarly = 0;
    fields >> failure >> fetch.status >> stoppedEarly >> fetch.retryAfter >> fetch.peer >> bodyHex;
    fetch.failure = static_cast<FetchFailure>(failure);
    fetch.stoppedEarly = stoppedEarly != 0;
    fetch.body = hex(bodyHex);
    return fetch;
  }
};

TEST_F(WinInetWire, SendsAnHttp10GetWithHostUserAgentAndOneAccept) {
  RawHttpServer server({replyWith(okAnswer())});
  const std::vector<ProbeFetch> fetches = fetchUnderWine({server.origin() + "/s/1abc"});
  EXPECT_EQ(fetches[0].body, "ok");
  EXPECT_EQ(fetches[0].failure, None);
  EXPECT_EQ(fetches[0].status, 200);
  ASSERT_THAT(server.requests(), SizeIs(1));
  const std::string request = server.requests()[0];
  EXPECT_EQ(requestLine(request), "GET /s/1abc HTTP/1.0");
  EXPECT_THAT(headersNamed(request, "Host"), ElementsAre("Host: 127.0.0.1:" + std::to_string(server.port())));
  EXPECT_THAT(headersNamed(request, "User-Agent"), ElementsAre("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"));
  EXPECT_THAT(headersNamed(request, "Accept"), ElementsAre("Accept: */*"));
  for (const char* absent : {"Referer", "Accept-Encoding", "Content-Length", "Content-Type", "Cookie", "Authorization"}) {
    EXPECT_THAT(headersNamed(request, absent), IsEmpty()) << absent << " in\n" << request;
  }
  EXPECT_TRUE(request.ends_with("\r\n\r\n")) << request;
}

TEST_F(WinInetWire, RequestsThePathAndQueryAsWritten) {
  const std::vector<TargetCase> cases = targetCases();
  RawHttpServer server(std::vector<Script>(cases.size(), replyWith(okAnswer())));
  std::vector<std::string> links;
  for (const TargetCase& target : cases) links.push_back(target.before + server.origin() + target.after);
  const std::vector<ProbeFetch> fetches = fetchUnderWine(links);
  const std::vector<std::string> requests = server.requests();
  ASSERT_THAT(requests, SizeIs(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(requestLine(requests[i]), "GET " + cases[i].target + " HTTP/1.0") << cases[i].name;
    EXPECT_EQ(fetches[i].body, "ok") << cases[i].name;
  }
}

TEST_F(WinInetWire, SendsNothingForARefusedLink) {
  RawHttpServer server({replyWith(okAnswer())});
  const std::vector<RefusedLinkCase> cases = refusedLinkCases();
  std::vector<std::string> links;
  for (const RefusedLinkCase& refused : cases) links.push_back(withHostPort(refused.link, server.port()));
  const std::vector<ProbeFetch> fetches = fetchUnderWine(links);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(fetches[i].failure, cases[i].failure) << cases[i].name;
    EXPECT_THAT(fetches[i].body, IsEmpty()) << cases[i].name;
    EXPECT_EQ(fetches[i].peer, "-") << cases[i].name;
  }
  EXPECT_EQ(server.connections(), 0);
}

// Every answer of a shared table, all in one probe run; the request's path
// names the case.
TEST_F(WinInetWire, TreatsEveryAnswerAsTheLibcurlClientDoes) {
  expectTheCasesOutcomes(answerCases());
}

TEST_F(WinInetWire, EndsAtTheCapWithExactlyTheFirstBytes) {
  expectTheCasesOutcomes(capCases(), {"--cap=" + std::to_string(CapCaseBytes)});
}

TEST_F(WinInetWire, EndsASilentTransferWithWhatArrived) {
  expectTheCasesOutcomes(silenceCases(), {"--idle-ms=" + std::to_string(SilenceCaseIdle.count())});
}

TEST_F(WinInetWire, FollowsRedirectsToTheLastBody) {
  RawHttpServer target({replyWith(rawAnswer(200, {"Retry-After: 120"}, "final page"))});
  RawHttpServer server({redirectTo("/hop"), redirectTo(target.origin() + "/final?x=1")});
  const std::vector<ProbeFetch> fetches = fetchUnderWine({server.origin() + "/s/1abc"});
  EXPECT_EQ(fetches[0].body, "final page");
  EXPECT_EQ(fetches[0].failure, None);
  EXPECT_EQ(fetches[0].status, 200);
  EXPECT_EQ(fetches[0].peer, "127.0.0.1:" + std::to_string(target.port()));
  EXPECT_EQ(fetches[0].retryAfter, 120);
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_EQ(requestLine(server.requests()[1]), "GET /hop HTTP/1.0");
  ASSERT_THAT(target.requests(), SizeIs(1));
  EXPECT_EQ(requestLine(target.requests()[0]), "GET /final?x=1 HTTP/1.0");
  EXPECT_THAT(headersNamed(target.requests()[0], "Referer"), IsEmpty());
}

TEST_F(WinInetWire, KeepsCookiesFromAnswersAndRedirectsForLaterFetches) {
  RawHttpServer server({replyWith(rawAnswer(200, {"Set-Cookie: sid=abc; Path=/"}, "first")),
                        redirectTo("/next", {"Set-Cookie: step=1; Path=/"}), replyWith(okAnswer()),
                        replyWith(okAnswer())});
  const std::vector<ProbeFetch> fetches =
      fetchUnderWine({server.origin() + "/first", server.origin() + "/moved", server.origin() + "/last"});
  EXPECT_EQ(fetches[1].body, "ok");
  const std::vector<std::string> requests = server.requests();
  ASSERT_THAT(requests, SizeIs(4));
  EXPECT_THAT(headersNamed(requests[0], "Cookie"), IsEmpty());
  EXPECT_THAT(headersNamed(requests[1], "Cookie"), ElementsAre("Cookie: sid=abc"));
  EXPECT_THAT(headersNamed(requests[2], "Cookie"), ElementsAre("Cookie: sid=abc; step=1"));
  EXPECT_THAT(headersNamed(requests[3], "Cookie"), ElementsAre("Cookie: sid=abc; step=1"));
}

TEST_F(WinInetWire, ReportsARefusedConnectionAsSuch) {
  RefusingPort refusing;
  const std::vector<ProbeFetch> fetches = fetchUnderWine({"http://127.0.0.1:" + std::to_string(refusing.port()) + "/"});
  EXPECT_EQ(fetches[0].failure, ConnectFailed);
  EXPECT_THAT(fetches[0].body, IsEmpty());
  EXPECT_EQ(fetches[0].status, 0);
  EXPECT_EQ(fetches[0].peer, "127.0.0.1:" + std::to_string(refusing.port()));
}

std::string linkWithCredentials(const RawHttpServer& server) {
  return "http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/";
}

TEST_F(WinInetWire, OffersTheLinksCredentialsOnlyAfterAChallenge) {
  RawHttpServer server({replyWith(rawAnswer(401, {"WWW-Authenticate: Basic realm=\"share\""}, "who?")),
                        replyWith(okAnswer())});
  const std::vector<ProbeFetch> fetches = fetchUnderWine({linkWithCredentials(server)});
  EXPECT_EQ(fetches[0].body, "ok");
  EXPECT_EQ(fetches[0].status, 200);
  EXPECT_EQ(fetches[0].failure, None);
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[0], "Authorization"), IsEmpty());
  EXPECT_THAT(headersNamed(server.requests()[1], "Authorization"),
              ElementsAre("Authorization: Basic dXNlcjpzZWNyZXQ="));
  EXPECT_THAT(headersNamed(server.requests()[1], "Host"), ElementsAre(StartsWith("Host: 127.0.0.1:")));
}

TEST_F(WinInetWire, SendsNoCredentialsUnasked) {
  RawHttpServer server({replyWith(okAnswer())});
  const std::vector<ProbeFetch> fetches = fetchUnderWine({linkWithCredentials(server)});
  EXPECT_EQ(fetches[0].body, "ok");
  ASSERT_THAT(server.requests(), SizeIs(1));
  EXPECT_THAT(headersNamed(server.requests()[0], "Authorization"), IsEmpty());
}

// Every page of the shared table converted as it arrives, in one probe run.
// Each page has a server of its own: a server that holds one connection open
// serves no other meanwhile.
TEST_F(WinInetWire, ConvertsPagesAsTheyArrive) {
  const std::vector<StreamCase> cases = streamCases();
  std::vector<std::unique_ptr<RawHttpServer>> servers;
  std::vector<std::string> links;
  for (const StreamCase& page : cases) {
    servers.push_back(std::make_unique<RawHttpServer>(std::vector<Script>{page.script}));
    links.push_back(servers.back()->origin() + "/s/" + page.name);
  }
  const std::vector<ProbeFetch> fetches = fetchUnderWine(links, {"--s2l"});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(fetches[i].body, cases[i].converts ? streamedLongLink() : "") << cases[i].name;
    EXPECT_EQ(fetches[i].stoppedEarly, cases[i].stoppedEarly) << cases[i].name;
    EXPECT_EQ(fetches[i].failure, None) << cases[i].name;
  }
}

}  // namespace
}  // namespace drovane::testing
