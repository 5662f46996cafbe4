// The process-wide fetch that the program uses: one client for the whole
// run, so that what one fetch stores (cookies) serves the next.
#include "net/process_fetcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/request_text.h"

namespace drovane::testing {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class ProcessFetcher : public ProxyFreeTest {};

TEST_F(ProcessFetcher, GivesEmptyBytesForAnEmptyLink) {
  const FetchOutcome outcome = processFetcher().fetch("");
  EXPECT_THAT(outcome.body, IsEmpty());
  EXPECT_EQ(outcome.failure, FetchFailure::EmptyLink);
}

// Every call of processFetcher() reaches the one client: each fetch sends
// the cookies that all the fetches before it were given.
TEST_F(ProcessFetcher, KeepsOneClientWhoseCookiesServeTheNextFetch) {
  RawHttpServer server({replyWith(rawAnswer(200, {"Set-Cookie: visit=1; Path=/"}, "first")),
                        replyWith(rawAnswer(404, {"Set-Cookie: seen=2; Path=/"}, "second")),
                        replyWith(rawAnswer(200, {}, "third"))});
  EXPECT_EQ(processFetcher().fetch(server.origin() + "/one").body, "first");
  PageFetcher& again = processFetcher();
  EXPECT_EQ(again.fetch(server.origin() + "/two").body, "second");
  const FetchOutcome third = processFetcher().fetch(server.origin() + "/three");
  EXPECT_EQ(third.status, 200);
  EXPECT_EQ(third.body, "third");
  ASSERT_THAT(server.requests(), SizeIs(3));
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAre("Cookie: visit=1"));
  EXPECT_THAT(headersNamed(server.requests()[2], "Cookie"),
              ElementsAre(AnyOf("Cookie: visit=1; seen=2", "Cookie: seen=2; visit=1")));
}

}  // namespace
}  // namespace drovane::testing
