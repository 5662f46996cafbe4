// The client opened from its module on first use: it fetches as the linked
// client does, keeps one module fetcher (so cookies carry over), judges bad
// links without the module, and reports a module it cannot open.
#include "net/module_fetcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "testsupport/net/loop_fetches.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/net/raw_http_server.h"
#include "testsupport/net/request_text.h"

namespace drovane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

class ModuleFetcherTest : public ProxyFreeTest {};

// The second request carries the cookie set by the first answer, which shows both fetches went
// through the one client opened on first use. A 404 still returns its status and body.
TEST_F(ModuleFetcherTest, FetchesThroughTheModuleWithOneCookieStore) {
  ModuleFetcher fetcher(DROVANE_CURL_FETCH_MODULE_PATH);
  RawHttpServer server({replyWith(rawAnswer(200, {"Set-Cookie: visit=1; Path=/"}, "first")),
                        replyWith(rawAnswer(404, {}, "second"))});
  const FetchOutcome first = fetcher.fetch(server.origin() + "/one");
  EXPECT_EQ(first.failure, FetchFailure::None);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "first");
  const FetchOutcome second = fetcher.fetch(server.origin() + "/two");
  EXPECT_EQ(second.status, 404);
  EXPECT_EQ(second.body, "second");
  ASSERT_THAT(server.requests(), SizeIs(2));
  EXPECT_THAT(headersNamed(server.requests()[1], "Cookie"), ElementsAre("Cookie: visit=1"));
}

// Each valid link tries to open the module again, so the second attempt fails the same way, with
// an empty body, instead of the failure being kept from the first.
TEST_F(ModuleFetcherTest, ReportsAModuleItCannotOpenOnEveryValidLink) {
  ModuleFetcher fetcher("/nonexistent/libdrovane_no_such_module.so");
  for (int attempt = 0; attempt < 2; ++attempt) {
    const FetchOutcome outcome = fetcher.fetch("http://127.0.0.1:9/page");
    EXPECT_EQ(outcome.failure, FetchFailure::ClientUnavailable);
    EXPECT_TRUE(outcome.body.empty());
  }
}

// missingClient opens the module itself, so the file to blame is known before any fetch; here it
// is the module's own path.
TEST_F(ModuleFetcherTest, NamesTheModuleItCannotOpenBeforeAnyFetch) {
  ModuleFetcher missing("/nonexistent/libdrovane_no_such_module.so");
  const std::optional<MissingClient> why = missing.missingClient();
  ASSERT_TRUE(why.has_value());
  EXPECT_EQ(why->file, "/nonexistent/libdrovane_no_such_module.so");
  ModuleFetcher present(DROVANE_CURL_FETCH_MODULE_PATH);
  EXPECT_FALSE(present.missingClient().has_value());
}

// A missing module gives no loop rather than a loop that fails. The present module's loop fetches
// on its own, with no ModuleFetcher fetch ever made.
TEST_F(ModuleFetcherTest, OpensALoopForBatchesFromTheModuleWhenThereIsOne) {
  ModuleFetcher missing("/nonexistent/libdrovane_no_such_module.so");
  EXPECT_EQ(missing.openLoop(), nullptr);
  ModuleFetcher present(DROVANE_CURL_FETCH_MODULE_PATH);
  const std::unique_ptr<FetchLoop> loop = present.openLoop();
  ASSERT_NE(loop, nullptr);
  RawHttpServer server({replyWith(rawAnswer(200, {}, "from the loop"))});
  LoopFetches fetches(*loop);
  fetches.start({server.origin() + "/one"});
  ASSERT_TRUE(fetches.waitForAll());
  EXPECT_EQ(fetches.outcome(0).status, 200);
  EXPECT_EQ(fetches.body(0), "from the loop");
}

// The text before ": cannot open shared object file" names the file, so a missing dependency such
// as the second row's is blamed. Any other words, or the phrase with nothing before it, blame the
// module path.
TEST(MissingFileOf, NamesTheLibraryTheLoaderCouldNotOpen) {
  struct Case {
    const char* loaderWords;
    const char* file;
  };
  const Case cases[] = {
      {"/opt/m.so: cannot open shared object file: No such file or directory", "/opt/m.so"},
      {"libcurl.so.4: cannot open shared object file: No such file or directory", "libcurl.so.4"},
      {"/opt/m.so: undefined symbol: curl_easy_init", "/opt/m.so"},
      {"the program's folder is unknown", "/opt/m.so"},
      {": cannot open shared object file", "/opt/m.so"},
  };
  for (const Case& c : cases) EXPECT_EQ(missingFileOf("/opt/m.so", c.loaderWords), c.file) << c.loaderWords;
}

// With an empty path, openFromModule refuses before calling dlopen, and the fetch still reports
// ClientUnavailable.
TEST_F(ModuleFetcherTest, ReportsAnUnknownModulePath) {
  ModuleFetcher fetcher("");
  EXPECT_EQ(fetcher.fetch("http://127.0.0.1:9/page").failure, FetchFailure::ClientUnavailable);
}

// The module path cannot open, so the expected failures show that the link is judged before any
// attempt to load the client.
TEST_F(ModuleFetcherTest, JudgesBadLinksWithoutTheModule) {
  struct Case {
    const char* link;
    FetchFailure failure;
  };
  const Case cases[] = {
      {"", FetchFailure::EmptyLink},
      {"http://host/a\x01b", FetchFailure::InvalidLink},
      {"ftp://host/file", FetchFailure::UnsupportedScheme},
  };
  ModuleFetcher fetcher("/nonexistent/libdrovane_no_such_module.so");
  for (const Case& c : cases) EXPECT_EQ(fetcher.fetch(c.link).failure, c.failure) << c.link;
}

// The "../" case shows the result is lexically normalized, with the parent step folded away.
TEST(BesideProgram, ResolvesFromTheRunningProgramsFolder) {
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(besideProgram("module.so"), (folder / "module.so").string());
  EXPECT_EQ(besideProgram("../lib/drovane/module.so"), (folder.parent_path() / "lib/drovane/module.so").string());
}

}  // namespace
}  // namespace drovane::testing
