// CommandRunner around a fetch that the test holds: the busy state, where the
// result lands and when, a window closed before the result came, and a fetch
// that found no thread. The test's thread plays the window's; the fetches run
// on real threads, which the test's env keeps for it to join.
#include "ui/runner/command_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "convert/link_forms.h"
#include "env/real_env.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/two_way_page.h"
#include "testsupport/ui/fake_window.h"
#include "testsupport/ui/fake_window_thread.h"
#include "ui/main/command_texts.h"

namespace drovane {
namespace {

using testing::FakeClipboard;
using testing::FakeFetcher;
using testing::FakeWindow;
using testing::FakeWindowThread;
using testing::LongLinkFromPage;
using testing::ManualEnv;
using testing::ScreenState;
using testing::ShortLinkFromPage;
using testing::TwoWayPage;

const std::string Caption = "Drovane v1.0   ---By Ulmaro";
const std::string ShortLink = makeShortLink("Qm2Np4Rs");
const std::string LongLink = makeLongLink("20240517", "5551234567");

constexpr ButtonCommand AllCommands[] = {ButtonCommand::ShortToLong, ButtonCommand::CopyLongLink,
                                         ButtonCommand::LongToShort, ButtonCommand::CopyShortLink,
                                         ButtonCommand::ShowHelp};

// Declared in the order that lets each part outlive what uses it: the fetcher
// outlives the fetch threads, which the env joins, and the runner goes first.
class CommandRunnerTest : public ::testing::Test {
 protected:
  CommandRunnerTest() { fetcher.holdAnswers(); }

  void TearDown() override {
    fetcher.release();
    env.joinWorkers();
  }

  // Clicks command and waits until its page is asked for.
  void startFetch(ButtonCommand command) {
    const std::size_t asked = fetcher.requests().size();
    ASSERT_TRUE(runner->run(command));
    ASSERT_TRUE(runner->busy());
    ASSERT_TRUE(fetcher.waitForRequests(asked + 1)) << "no fetch started";
  }

  // Lets the fetch answer and shows its result, as the window's loop would.
  void finishFetch() {
    fetcher.release();
    ASSERT_TRUE(thread.waitForPostedTask()) << "no result came back";
    env.joinWorkers();
    EXPECT_EQ(thread.runPostedTasks(), 1u);
  }

  ScreenState screen{ShortLink, LongLink, Caption, {}, "earlier clipboard"};
  FakeWindow window{screen};
  FakeClipboard clipboard{screen};
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  ManualEnv env;
  FakeWindowThread thread;
  std::unique_ptr<CommandRunner> runner =
      std::make_unique<CommandRunner>(window, clipboard, fetcher, thread.windowThread(), env);
};

// While a page is on its way no command runs, not even one that needs no
// fetch, and nothing on the screen changes; once the result is shown, the
// next click runs again.
TEST_F(CommandRunnerTest, RefusesEveryCommandWhileAConversionFetches) {
  startFetch(ButtonCommand::ShortToLong);
  const ScreenState during = screen;
  for (const ButtonCommand command : AllCommands) {
    EXPECT_FALSE(runner->run(command)) << static_cast<int>(command);
  }
  EXPECT_EQ(screen, during);
  EXPECT_EQ(fetcher.requests().size(), 1u);
  EXPECT_EQ(thread.runPostedTasks(), 0u) << "a result came back before the fetch answered";
  EXPECT_EQ(screen.longBox, LongLink) << "the output box changed before the result came";

  finishFetch();
  EXPECT_FALSE(runner->busy());
  EXPECT_EQ(screen.longBox, LongLinkFromPage);
  EXPECT_EQ(thread.busyChanges(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(runner->run(ButtonCommand::CopyLongLink));
  EXPECT_EQ(screen.clipboard, LongLinkFromPage);
}

// The input is read at the click: what the user types during the fetch is
// neither fetched nor overwritten. The result goes into the other box only.
TEST_F(CommandRunnerTest, ResultLandsInTheOtherBoxOfItsCommand) {
  const struct {
    const char* name;
    ButtonCommand command;
    bool fetchFails;
    std::string fetched;
    ScreenState expected;
  } cases[] = {
      {"short to long", ButtonCommand::ShortToLong, false, ShortLink,
       {"typed meanwhile", LongLinkFromPage, Caption, {}, "earlier clipboard"}},
      {"long to short", ButtonCommand::LongToShort, false, LongLink,
       {ShortLinkFromPage, "typed meanwhile", Caption, {}, "earlier clipboard"}},
      {"short to long, failed", ButtonCommand::ShortToLong, true, ShortLink,
       {"typed meanwhile", std::string(ConversionFailedText), Caption, {}, "earlier clipboard"}},
      {"long to short, failed", ButtonCommand::LongToShort, true, LongLink,
       {std::string(ConversionFailedText), "typed meanwhile", Caption, {}, "earlier clipboard"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen = {ShortLink, LongLink, Caption, {}, "earlier clipboard"};
    fetcher.holdAnswers();
    fetcher.answerWith(c.fetchFails ? FetchOutcome{"", FetchFailure::ConnectFailed, 0}
                                    : FetchOutcome{TwoWayPage, FetchFailure::None, 200});
    startFetch(c.command);
    const EditBox input = c.command == ButtonCommand::ShortToLong ? EditBox::ShortLink : EditBox::LongLink;
    window.writeBoxText(input, "typed meanwhile");
    finishFetch();
    EXPECT_EQ(fetcher.requests().back(), c.fetched);
    EXPECT_EQ(screen, c.expected);
  }
}

// A blank box is answered with the prompt, and no page is asked for.
TEST_F(CommandRunnerTest, BlankInputShowsThePromptWithoutFetching) {
  const struct {
    ButtonCommand command;
    ScreenState before;
    std::string_view prompt;
  } cases[] = {
      {ButtonCommand::ShortToLong, {"", LongLink, Caption, {}, ""}, AskForShortLinkText},
      {ButtonCommand::ShortToLong, {"   ", LongLink, Caption, {}, ""}, AskForShortLinkText},
      {ButtonCommand::LongToShort, {ShortLink, "", Caption, {}, ""}, AskForLongLinkText},
      {ButtonCommand::LongToShort, {ShortLink, " ", Caption, {}, ""}, AskForLongLinkText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.shortBox + "|" + c.before.longBox);
    screen = c.before;
    ASSERT_TRUE(runner->run(c.command));
    ASSERT_TRUE(thread.waitForPostedTask());
    env.joinWorkers();
    thread.runPostedTasks();
    ScreenState expected = c.before;
    expected.messageBoxes.emplace_back(c.prompt);
    EXPECT_EQ(screen, expected);
    EXPECT_FALSE(runner->busy());
  }
  EXPECT_TRUE(fetcher.requests().empty());
}

// The window closes during the fetch: its runner goes, and the result that
// comes later changes nothing, whether it came before or after the runner
// went.
TEST_F(CommandRunnerTest, ClosingWhileBusyDropsTheResult) {
  for (const bool resultPostedFirst : {false, true}) {
    SCOPED_TRACE(resultPostedFirst ? "result posted, then window closed" : "window closed, then result came");
    screen = {ShortLink, "", Caption, {}, ""};
    fetcher.holdAnswers();
    runner = std::make_unique<CommandRunner>(window, clipboard, fetcher, thread.windowThread(), env);
    startFetch(ButtonCommand::ShortToLong);
    if (resultPostedFirst) {
      fetcher.release();
      ASSERT_TRUE(thread.waitForPostedTask());
    }
    runner.reset();
    fetcher.release();
    env.joinWorkers();
    thread.runPostedTasks();
    EXPECT_EQ(screen, (ScreenState{ShortLink, "", Caption, {}, ""}));
  }
}

// With no thread to fetch on, the conversion fails at once, as one whose
// input cannot be read does, and leaves the window free for the next click.
TEST_F(CommandRunnerTest, NoThreadToFetchOnFailsTheConversionAtOnce) {
  env.refuseWorkersAfter(0);
  ASSERT_TRUE(runner->run(ButtonCommand::ShortToLong));
  EXPECT_FALSE(runner->busy());
  EXPECT_EQ(screen, (ScreenState{ShortLink, std::string(ConversionFailedText), Caption, {}, "earlier clipboard"}));
  EXPECT_EQ(thread.busyChanges(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(fetcher.requests().empty());
  EXPECT_EQ(thread.runPostedTasks(), 0u);
}

// With the programs' env, the fetch runs on a thread of its own: run()
// returns while the page is held back.
TEST(CommandRunner, FetchesOffTheWindowThreadOfTheRealEnv) {
  ScreenState screen{ShortLink, "", Caption, {}, ""};
  FakeWindow window(screen);
  FakeClipboard clipboard(screen);
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  fetcher.holdAnswers();
  FakeWindowThread thread;
  CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), realEnv());
  ASSERT_TRUE(runner.run(ButtonCommand::ShortToLong));
  ASSERT_TRUE(fetcher.waitForRequests(1));
  EXPECT_TRUE(runner.busy());
  fetcher.release();
  ASSERT_TRUE(thread.waitForPostedTask());
  thread.runPostedTasks();
  EXPECT_EQ(screen.longBox, LongLinkFromPage);
  EXPECT_FALSE(runner.busy());
}

}  // namespace
}  // namespace drovane
