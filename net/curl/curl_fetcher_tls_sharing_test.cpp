// What the https fetches of one client share so that a batch is not slowed by
// set-up: the trusted certificates, read once, and the TLS sessions, resumed.
// The check of each connection's certificate is shared by none of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/net/curl_wire_test.h"

namespace drovane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

std::atomic<int> storeReads{0};

LoadedStore countedRead(const TrustLocation& where) {
  ++storeReads;
  return loadTrustStore(where);
}

ServerOptions tlsWith(TlsIdentity identity) {
  ServerOptions options;
  options.tls = std::move(identity);
  return options;
}

Responder alwaysOk() {
  return [](std::size_t, const std::string&) { return replyOk(); };
}

class TlsSharing : public WireTest {
 protected:
  TlsSharing() {
    storeReads = 0;
    loader = &countedRead;
  }

  // Each link fetched on a thread of its own, all at once.
  std::vector<FetchOutcome> fetchAtOnce(const std::vector<std::string>& urls) {
    PageFetcher& shared = fetcher();  // made before the threads race to make it
    std::vector<FetchOutcome> outcomes(urls.size());
    std::vector<std::thread> fetches;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      fetches.emplace_back([&, i] { outcomes[i] = shared.fetch(urls[i]); });
    }
    for (std::thread& thread : fetches) thread.join();
    return outcomes;
  }
};

TEST_F(TlsSharing, TrustedCertificatesAreReadOnceForEveryThreadAndFetch) {
  constexpr int Threads = 4;
  constexpr int Rounds = 3;
  RawHttpServer server(Threads * Rounds, alwaysOk(), tlsWith(trustedServer()));
  for (int round = 0; round < Rounds; ++round) {
    for (const FetchOutcome& outcome : fetchAtOnce(std::vector<std::string>(Threads, server.origin() + "/"))) {
      EXPECT_EQ(outcome.body, "ok");
    }
  }
  EXPECT_EQ(storeReads.load(), 1);
}

TEST_F(TlsSharing, PlainFetchesDoNotReadThem) {
  RawHttpServer server({replyOk(), replyOk()});
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  EXPECT_EQ(storeReads.load(), 0);
}

TEST_F(TlsSharing, LaterConnectionsOnOtherHandlesResumeTheFirstSession) {
  constexpr int Later = 8;
  // The later fetches overlap, so seven of them run on handles that never
  // connected before. The server hears every one of them out before it
  // answers any: OpenSSL's client retires a TLS 1.3 session once a
  // connection has resumed it, so a fetch that began after that would have
  // nothing left to offer but the tickets still on their way.
  ServerOptions options = tlsWith(trustedServer());
  options.gatherLaterConnections = true;
  RawHttpServer server(1 + Later, alwaysOk(), options);
  EXPECT_EQ(fetch(server.origin() + "/").body, "ok");
  for (const FetchOutcome& outcome : fetchAtOnce(std::vector<std::string>(Later, server.origin() + "/"))) {
    EXPECT_EQ(outcome.body, "ok");
  }
  // Sessions kept by each handle for itself would let one handle resume.
  EXPECT_EQ(server.resumedHandshakes(), Later);
}

// One server whose certificate names 127.0.0.1 but not localhost, reached by
// both: 'g' fetches it by its address, 'b' by the name it has no certificate
// for, which must be refused whatever ran before it, resumed sessions too.
class MixedNames : public TlsSharing, public ::testing::WithParamInterface<std::string> {};

TEST_P(MixedNames, EveryFetchByTheWrongNameIsRefused) {
  const std::string& order = GetParam();
  RawHttpServer server(order.size(), alwaysOk(), tlsWith(numericOnlyServer()));
  const std::string port = std::to_string(server.port());
  std::size_t good = 0;
  for (const char kind : order) {
    SCOPED_TRACE(std::string("fetch ") + kind);
    const std::string host = kind == 'g' ? "127.0.0.1" : "localhost";
    const FetchOutcome outcome = fetch("https://" + host + ":" + port + "/");
    if (kind == 'g') {
      ++good;
      EXPECT_EQ(outcome.failure, FetchFailure::None);
      EXPECT_EQ(outcome.body, "ok");
    } else {
      EXPECT_EQ(outcome.failure, FetchFailure::TlsFailed);
      EXPECT_THAT(outcome.details.clientMessage, HasSubstr("matches target host name 'localhost'"));
    }
  }
  EXPECT_THAT(server.requests(), SizeIs(good));  // nothing was sent to the wrongly named server
}

INSTANTIATE_TEST_SUITE_P(Orders, MixedNames, ::testing::Values("gbgbbg", "bgbggb", "ggbb", "bbgg"));

struct UnreadableCase {
  std::string name;
  std::string file;
  std::string reason;
};

class UnreadableStore : public TlsSharing, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableStore, FailsEveryHttpsFetchWithWhyAndLeavesPlainOnesAlone) {
  settings.caFile = GetParam().file;
  RawHttpServer secure(2, alwaysOk(), tlsWith(trustedServer()));
  RawHttpServer plain({replyOk()});
  const std::string expected = "cannot read the trusted certificates: " + GetParam().file + ": " + GetParam().reason;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const FetchOutcome outcome = fetch(secure.origin() + "/");
    EXPECT_EQ(outcome.failure, FetchFailure::TlsFailed);
    EXPECT_EQ(outcome.details.clientMessage, expected);
  }
  EXPECT_EQ(fetch(plain.origin() + "/").body, "ok");
  EXPECT_THAT(secure.requests(), IsEmpty());
  EXPECT_EQ(storeReads.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableStore,
    ::testing::Values(UnreadableCase{"Missing", "/nonexistent/drovane-ca.pem", "No such file or directory"},
                      UnreadableCase{"NoCertificates", trustedServer().keyFile, "no certificate or crl found"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TlsSharing, GarbageInPlaceOfAHandshakeFailsOnlyThatFetch) {
  RawHttpServer secure(2, alwaysOk(), tlsWith(trustedServer()));
  ServerOptions firstBytesOnly;
  firstBytesOnly.requestLimit = 16;  // answers as soon as the client's hello starts
  RawHttpServer garbage({replyWith("HTTP/1.0 200 OK\r\n\r\nno TLS here")}, firstBytesOnly);
  const std::string garbageLink = "https://127.0.0.1:" + std::to_string(garbage.port()) + "/";
  EXPECT_EQ(fetch(secure.origin() + "/").body, "ok");
  const FetchOutcome broken = fetch(garbageLink);
  EXPECT_EQ(broken.failure, FetchFailure::TlsFailed);
  EXPECT_EQ(broken.details.detail, FailureDetail::NotTls) << "an answer in plain HTTP, not a certificate";
  EXPECT_THAT(broken.details.clientMessage, Not(IsEmpty()));
  EXPECT_EQ(fetch(secure.origin() + "/").body, "ok");
}

}  // namespace
}  // namespace drovane::testing
