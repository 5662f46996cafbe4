#include "net/retry_after.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane {
namespace {

using std::chrono::seconds;

struct RetryCase {
  std::string text;
  std::optional<seconds> wait;
};

TEST(RetryAfter, IsReadAsSecondsOrAsADateFromNow) {
  // Sun, 06 Nov 1994 08:49:37 GMT
  const std::chrono::system_clock::time_point now{seconds(784111777)};
  const RetryCase cases[] = {
      {"120", seconds(120)},
      {" 0\r\n", seconds(0)},
      {"Sun, 06 Nov 1994 08:51:37 GMT", seconds(120)},
      {"Mon, 07 Nov 1994 08:49:37 GMT", seconds(86400)},
      {"Sun, 06 Nov 1994 08:49:36 GMT", seconds(0)},  // already past
      {"Thu, 01 Jan 1970 00:00:00 GMT", seconds(0)},
      {"Wed, 29 Feb 1995 00:00:00 GMT", std::nullopt},  // no such day
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
      {"-5", std::nullopt},
      {"12s", std::nullopt},
      {"", std::nullopt},
  };
  for (const RetryCase& c : cases) EXPECT_EQ(retryAfterFromText(c.text, now), c.wait) << c.text;
}

// Waits too long to count in finer units come out whole: a number past the
// 64-bit range as the longest wait there is, a date millennia ahead exactly.
TEST(RetryAfter, WaitsBeyondAnyCapAreReadWithoutOverflow) {
  const std::chrono::system_clock::time_point now{seconds(784111777)};
  const seconds longest = seconds::max();
  const RetryCase cases[] = {
      {"9223372036854776", seconds(9223372036854776)},
      {"9223372036854775807", longest},
      {"9223372036854775808", longest},
      {"99999999999999999999999", longest},
      {"123456789012345678901234567890", longest},
      {"Fri, 31 Dec 9999 23:59:59 GMT", seconds(253402300799 - 784111777)},
      {"Sat, 01 Jan 0000 00:00:00 GMT", seconds(0)},
  };
  for (const RetryCase& c : cases) EXPECT_EQ(retryAfterFromText(c.text, now), c.wait) << c.text;
}

}  // namespace
}  // namespace drovane
