// The base of the tests whose HTTP client, in this process or in a child it
// starts, talks to a server on loopback: every proxy variable is cleared for
// the test's time, so that a proxy configured on the test machine cannot
// catch the traffic. `environment` takes further changes for the test.
#pragma once

#include <gtest/gtest.h>

#include "testsupport/scoped_environment.h"

namespace drovane::testing {

class ProxyFreeTest : public ::testing::Test {
 protected:
  ProxyFreeTest() { environment.clearProxies(); }

  ScopedEnvironment environment;
};

}  // namespace drovane::testing
