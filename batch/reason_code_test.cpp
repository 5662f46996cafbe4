// Each way a link can fail gives the code a window words it by, and the
// peer it names; the English reason beside it is the command line's, tested
// there.
#include "batch/reason_code.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/convert_link.h"
#include "net/threaded_fetch_loop.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/await_on_loop.h"
#include "testsupport/net/fake_fetcher.h"

namespace drovane {
namespace {

// Peer is what failedFetch puts in a failed fetch's details. The table expects a report to carry
// it only where the fetch itself failed.
const std::string ShortLink = "http://share.test/s/aB3dE5fG";
const std::string LongLink = "http://share.test/share/link?shareid=12345678&uk=3456789012";
// Both markers have non-empty values, so a short link fetched with this page converts.
const std::string ShortPage = "<html><p>\nyunData.SHARE_ID = \"12345678\";yunData.SHARE_UK = \"3456789012\";";
constexpr std::string_view Peer = "share.test:80";

// An answer that came: a body and status with no fetch failure and no peer, so the cases built on
// it expect an empty peer.
FetchOutcome page(long status, std::string body) { return {std::move(body), FetchFailure::None, status}; }

// status is any error status seen beside the failure (0 for none), and detail narrows the failure.
// ConnectFailed with ConnectionRefused must give ConnectionRefused, not ConnectFailed.
FetchOutcome failedFetch(FetchFailure failure, long status = 0, FailureDetail detail = FailureDetail::None) {
  FetchOutcome outcome{{}, failure, status};
  outcome.details.peer = Peer;
  outcome.details.detail = detail;
  return outcome;
}

// One row: the line and mode handed to startAttempt, the fake fetcher's answer, and the code and
// peer the report must carry.
struct CodeCase {
  const char* name;
  InputLine line;
  Mode mode;
  FetchOutcome answer;
  ReasonCode code;
  std::string_view peer;
};

// gtest prints a parameter through PrintTo. Printing only the name keeps failure messages short.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class CodeOfAttempt : public ::testing::TestWithParam<CodeCase> {};

// Runs one attempt on a ThreadedFetchLoop over the fake fetcher and a manual env, waiting on the
// loop until the attempt's done callback gives its LinkAttempt.
TEST_P(CodeOfAttempt, NamesWhatFailedAndWhere) {
  const CodeCase& c = GetParam();
  testing::FakeFetcher fetcher(c.answer);
  testing::ManualEnv env;
  ThreadedFetchLoop loop(fetcher, env);
  const LinkReport report = testing::awaitOnLoop<LinkAttempt>(loop, [&](AttemptDone done) {
                              startAttempt(c.line, c.mode, loop, std::move(done));
                            }).report;
  EXPECT_EQ(report.code, c.code);
  EXPECT_EQ(report.peer, c.peer);
  // Converted must go with None and with no other code. On a mismatch the report's reason is
  // printed.
  EXPECT_EQ(report.outcome == Outcome::Converted, c.code == ReasonCode::None) << report.reason;
}

// Cases whose input fails before a fetch still need an answer for the fake fetcher. This one would
// give MarkerMissing if fetched, which differs from each of their expected codes.
const FetchOutcome NoPage = page(200, "<html>nothing here</html>");

// A fetch failure wins over the status beside it: BrokenAfterAnError gives TransferBroken, not
// HttpStatus, despite its 503. NoClient and NotALink are built without failedFetch, so they expect
// no peer. An InputLine's second field marks the line too long, and its third holds why it was
// unreadable. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeOfAttempt,
    ::testing::Values(
        CodeCase{"Converted", {ShortLink}, Mode::Auto, page(200, ShortPage), ReasonCode::None, {}},
        CodeCase{"Unreachable", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::ConnectFailed),
                 ReasonCode::ConnectFailed, Peer},
        CodeCase{"Refused", {ShortLink}, Mode::Auto,
                 failedFetch(FetchFailure::ConnectFailed, 0, FailureDetail::ConnectionRefused),
                 ReasonCode::ConnectionRefused, Peer},
        CodeCase{"NotResolved", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::ResolveFailed),
                 ReasonCode::ResolveFailed, Peer},
        CodeCase{"TimedOut", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::TimedOut), ReasonCode::TimedOut, Peer},
        CodeCase{"Handshake", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::TlsFailed), ReasonCode::TlsFailed,
                 Peer},
        CodeCase{"Certificate", {ShortLink}, Mode::Auto,
                 failedFetch(FetchFailure::TlsFailed, 0, FailureDetail::CertificateUntrusted),
                 ReasonCode::CertificateUntrusted, Peer},
        CodeCase{"PlainHttpPort", {ShortLink}, Mode::Auto,
                 failedFetch(FetchFailure::TlsFailed, 0, FailureDetail::NotTls), ReasonCode::NotTls, Peer},
        CodeCase{"Redirects", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::TooManyRedirects),
                 ReasonCode::TooManyRedirects, Peer},
        CodeCase{"TooLarge", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::BodyCapReached),
                 ReasonCode::BodyTooLarge, Peer},
        CodeCase{"BrokenAfterAnError", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::TransferBroken, 503),
                 ReasonCode::TransferBroken, Peer},
        CodeCase{"NoClient", {ShortLink}, Mode::Auto, FetchOutcome{{}, FetchFailure::ClientUnavailable, 0},
                 ReasonCode::ClientUnavailable, {}},
        CodeCase{"ErrorStatus", {ShortLink}, Mode::Auto, page(404, "<html>gone</html>"), ReasonCode::HttpStatus, {}},
        CodeCase{"NoMarkers", {ShortLink}, Mode::Auto, NoPage, ReasonCode::MarkerMissing, {}},
        CodeCase{"EmptyValue", {ShortLink}, Mode::Auto,
                 page(200, "<html><p>\nyunData.SHARE_ID = \"\";yunData.SHARE_UK = \"1\";"), ReasonCode::EmptyValue, {}},
        CodeCase{"ShortGivenAsLong", {ShortLink}, Mode::LongToShort, NoPage, ReasonCode::ShortLinkGivenAsLong, {}},
        CodeCase{"LongGivenAsShort", {LongLink}, Mode::ShortToLong, NoPage, ReasonCode::LongLinkGivenAsShort, {}},
        CodeCase{"UnknownForm", {"http://share.test/other"}, Mode::Auto, NoPage, ReasonCode::UnknownDirection, {}},
        CodeCase{"NotALink", {"just words"}, Mode::ShortToLong, FetchOutcome{{}, FetchFailure::InvalidLink, 0},
                 ReasonCode::InvalidLink, {}},
        CodeCase{"RedirectedToFtp", {ShortLink}, Mode::Auto, failedFetch(FetchFailure::UnsupportedScheme, 302),
                 ReasonCode::UnsupportedScheme, Peer},
        CodeCase{"Blank", {"   "}, Mode::Auto, NoPage, ReasonCode::EmptyInput, {}},
        CodeCase{"TooLong", {ShortLink, true}, Mode::Auto, NoPage, ReasonCode::LineTooLong, {}},
        CodeCase{"Unreadable", {ShortLink, false, "row 3 of the CSV has too many fields"}, Mode::Auto, NoPage,
                 ReasonCode::UnreadableInput, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovane
