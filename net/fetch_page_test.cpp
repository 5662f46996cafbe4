// The process-wide fetch that the program uses: one client for the whole
// run, so that what one fetch stores (cookies) serves the next.
#include "net/fetch_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testsupport/raw_http_server.h"
#include "testsupport/request_text.h"
#include "testsupport/scoped_environment.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class FetchPage : public ::testing::Test {
 protected:
  FetchPage() { environment.clearProxies(); }
  ScopedEnvironment environment;
};

TEST_F(FetchPage, GivesEmptyBytesForAnEmptyLink) {
  EXPECT_THAT(fetchPage(""), IsEmpty());
  EXPECT_EQ(processFetcher().fetch("").failure, FetchFailure::EmptyLink);
}

TEST_F(FetchPage, KeepsOneClientWhoseCookiesServeTheNextFetch) {
  RawHttpServer server({replyWith(rawAnswer(200, {"Set-Cookie: visit=1; Path=/"}, "first")),
                        replyWith(rawAnswer(404, {}, "second"))});
  EXPECT_EQ(fetchPage(server.origin() + "/one"), "first");
  EXPECT_EQ(fetchPage(server.origin() + "/two"), "second");
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAre("Cookie: visit=1"));
  EXPECT_EQ(&processFetcher(), &processFetcher());
}

}  // namespace
}  // namespace drovane::testing
