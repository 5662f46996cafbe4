// Every command, run to its end by a CommandRunner against a fake window,
// clipboard and fetcher, comparing the whole screen afterwards: what must
// change and everything that must not.
#include "ui/button_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "testsupport/fake_fetcher.h"
#include "testsupport/fake_window.h"
#include "testsupport/fake_window_thread.h"
#include "testsupport/two_way_page.h"
#include "ui/command_runner.h"
#include "ui/command_texts.h"

namespace drovane {
namespace {

using testing::FakeClipboard;
using testing::FakeFetcher;
using testing::FakeWindow;
using testing::FakeWindowThread;
using testing::LongLinkFromPage;
using testing::ShortLinkFromPage;
using testing::TwoWayPage;
using testing::ScreenState;

// Built through the link-form helpers, so they have the shapes the conversions expect.
const std::string kShortLink = makeShortLink("Qm2Np4Rs");
const std::string kLongLink = makeLongLink("20240517", "5551234567");
// No command writes this text, so finding it after a run shows the caption was left alone.
const std::string kCaption = "Drovane v1.0   ---By Ulmaro";
// Likewise a clipboard still holding this text was not written.
const std::string kEarlierClipboard = "earlier clipboard text";
const std::string kFailed(ConversionFailedText);


// Converts serves TwoWayPage to every request; Fails answers each fetch with ConnectFailed.
enum class Page { Converts, Fails };

using Command = ButtonCommand;
constexpr Command kShortToLong = ButtonCommand::ShortToLong;
constexpr Command kLongToShort = ButtonCommand::LongToShort;
constexpr Command kCopyShortLink = ButtonCommand::CopyShortLink;
constexpr Command kCopyLongLink = ButtonCommand::CopyLongLink;
constexpr Command kShowHelp = ButtonCommand::ShowHelp;

// Runs command as a click does, and a conversion on to its shown result.
void runToEnd(CommandRunner& runner, FakeWindowThread& thread, Command command) {
  // The order matters. run accepts the click, joinWorkers lets any fetch off the window's thread
  // finish, and only then does runPostedTasks have its result to show. busy() being false
  // afterwards means nothing is left outstanding.
  ASSERT_TRUE(runner.run(command));
  thread.joinWorkers();
  thread.runPostedTasks();
  ASSERT_FALSE(runner.busy());
}

struct CommandRun {
  ScreenState screen;
  std::vector<std::string> requests;
};

// A fresh window, clipboard, fetcher, thread and runner per run, all writing into result.screen.
// Its fields are, in order, the short box, the long box, the caption, the message boxes and the
// clipboard.
CommandRun run(Command command, const std::string& shortBox, const std::string& longBox, Page page) {
  CommandRun result;
  result.screen = {shortBox, longBox, kCaption, {}, kEarlierClipboard};
  FakeWindow window(result.screen);
  FakeClipboard clipboard(result.screen);
  FakeFetcher fetcher = page == Page::Converts ? FakeFetcher::serving(TwoWayPage)
                                               : FakeFetcher(FetchOutcome{"", FetchFailure::ConnectFailed, 0});
  FakeWindowThread thread;
  CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), thread.startWorker());
  runToEnd(runner, thread, command);
  // Checked after every run, so no command path may leave the clipboard open, whether it copied or
  // not.
  EXPECT_FALSE(clipboard.isOpen()) << "the clipboard was left open";
  // The fetcher's recorded requests show which text was fetched: nothing for a blank box, and the
  // box exactly as typed otherwise.
  result.requests = fetcher.requests();
  return result;
}

struct CommandCase {
  const char* name;
  Command command;
  std::string shortBox;
  std::string longBox;
  Page page;
  ScreenState expected;
  std::vector<std::string> requests;
};

TEST(ButtonCommands, ChangeExactlyWhatTheirOutcomeCallsFor) {
  const std::string spaces = "   ";
  const std::string typed = "typed by the user";
  const std::vector<std::string> none;
  // Spaces alone count as blank for a conversion but are copied by a copy. A failed conversion
  // writes kFailed over whatever the output box held.
  const CommandCase cases[] = {
      // Conversions: a blank input asks for a link and fetches nothing.
      {"short to long, empty box", kShortToLong, "", typed, Page::Converts,
       {"", typed, kCaption, {std::string(AskForShortLinkText)}, kEarlierClipboard}, none},
      {"short to long, spaces only", kShortToLong, spaces, typed, Page::Converts,
       {spaces, typed, kCaption, {std::string(AskForShortLinkText)}, kEarlierClipboard}, none},
      {"short to long, failed", kShortToLong, kShortLink, kLongLink, Page::Fails,
       {kShortLink, kFailed, kCaption, {}, kEarlierClipboard}, {kShortLink}},
      {"short to long, converted over typed text", kShortToLong, kShortLink, typed, Page::Converts,
       {kShortLink, LongLinkFromPage, kCaption, {}, kEarlierClipboard}, {kShortLink}},
      {"short to long, link with spaces fetched as typed", kShortToLong, " " + kShortLink, "", Page::Converts,
       {" " + kShortLink, LongLinkFromPage, kCaption, {}, kEarlierClipboard}, {" " + kShortLink}},
      {"long to short, empty box", kLongToShort, typed, "", Page::Converts,
       {typed, "", kCaption, {std::string(AskForLongLinkText)}, kEarlierClipboard}, none},
      {"long to short, spaces only", kLongToShort, typed, spaces, Page::Converts,
       {typed, spaces, kCaption, {std::string(AskForLongLinkText)}, kEarlierClipboard}, none},
      {"long to short, failed", kLongToShort, kShortLink, kLongLink, Page::Fails,
       {kFailed, kLongLink, kCaption, {}, kEarlierClipboard}, {kLongLink}},
      {"long to short, converted over typed text", kLongToShort, typed, kLongLink, Page::Converts,
       {ShortLinkFromPage, kLongLink, kCaption, {}, kEarlierClipboard}, {kLongLink}},
      // Copies: only a box without any byte is left alone; spaces are copied.
      {"copy short, empty box", kCopyShortLink, "", kLongLink, Page::Converts,
       {"", kLongLink, kCaption, {}, kEarlierClipboard}, none},
      {"copy short, spaces only", kCopyShortLink, spaces, kLongLink, Page::Converts,
       {spaces, kLongLink, std::string(ShortLinkCopiedText), {}, spaces}, none},
      {"copy short, link", kCopyShortLink, kShortLink, kLongLink, Page::Fails,
       {kShortLink, kLongLink, std::string(ShortLinkCopiedText), {}, kShortLink}, none},
      {"copy long, empty box", kCopyLongLink, kShortLink, "", Page::Converts,
       {kShortLink, "", kCaption, {}, kEarlierClipboard}, none},
      {"copy long, spaces only", kCopyLongLink, kShortLink, spaces, Page::Converts,
       {kShortLink, spaces, std::string(LongLinkCopiedText), {}, spaces}, none},
      {"copy long, failure text", kCopyLongLink, kShortLink, kFailed, Page::Fails,
       {kShortLink, kFailed, std::string(LongLinkCopiedText), {}, kFailed}, none},
      // Help reads nothing and writes nothing but its message box.
      {"help, empty boxes", kShowHelp, "", "", Page::Converts, {"", "", kCaption, {HelpText}, kEarlierClipboard}, none},
      {"help, links", kShowHelp, kShortLink, kLongLink, Page::Fails,
       {kShortLink, kLongLink, kCaption, {HelpText}, kEarlierClipboard}, none},
  };
  // SCOPED_TRACE tags every failure with the case name. The fields are compared one by one so that
  // a failure also names the field.
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun result = run(c.command, c.shortBox, c.longBox, c.page);
    EXPECT_EQ(result.screen.shortBox, c.expected.shortBox);
    EXPECT_EQ(result.screen.longBox, c.expected.longBox);
    EXPECT_EQ(result.screen.caption, c.expected.caption);
    EXPECT_EQ(result.screen.messageBoxes, c.expected.messageBoxes);
    EXPECT_EQ(result.screen.clipboard, c.expected.clipboard);
    EXPECT_EQ(result.requests, c.requests);
  }
}

// A copy that the clipboard refuses says so in the caption, and the clipboard
// keeps what it held, whether opening failed or the copy's memory did.
TEST(ButtonCommands, FailedCopyReportsFailureAndKeepsTheClipboard) {
  // Exactly one refusal per case: a busy clipboard refuses open(), and the no-memory cases let
  // open() succeed but make replaceText fail.
  const struct {
    const char* name;
    Command command;
    bool refuseOpen;
    std::string caption;
  } cases[] = {
      {"short, clipboard busy", kCopyShortLink, true, std::string(ShortLinkCopyFailedText)},
      {"short, no memory", kCopyShortLink, false, std::string(ShortLinkCopyFailedText)},
      {"long, clipboard busy", kCopyLongLink, true, std::string(LongLinkCopyFailedText)},
      {"long, no memory", kCopyLongLink, false, std::string(LongLinkCopyFailedText)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenState screen{kShortLink, kLongLink, kCaption, {}, kEarlierClipboard};
    FakeWindow window(screen);
    FakeClipboard clipboard(screen);
    clipboard.refuseOpen = c.refuseOpen;
    clipboard.refuseReplace = !c.refuseOpen;
    FakeFetcher fetcher;
    FakeWindowThread thread;
    CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), thread.startWorker());
    runToEnd(runner, thread, c.command);
    // The whole screen is compared, so only the caption may differ from how it started.
    EXPECT_EQ(screen, (ScreenState{kShortLink, kLongLink, c.caption, {}, kEarlierClipboard}));
    EXPECT_FALSE(clipboard.isOpen());
  }
}

// The caption keeps the last copy's text through conversions and the help;
// only the other copy command replaces it.
TEST(ButtonCommands, CaptionLastsUntilTheNextCopy) {
  // The clipboard starts empty, so the final check shows which copy wrote it.
  ScreenState screen{kShortLink, kLongLink, kCaption, {}, ""};
  FakeWindow window(screen);
  FakeClipboard clipboard(screen);
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  FakeWindowThread thread;
  CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), thread.startWorker());
  // The short-link copy sets the caption first; the conversions and help that follow must leave it
  // as it is.
  for (const Command command : {kCopyShortLink, kShortToLong, kLongToShort, kShowHelp}) {
    runToEnd(runner, thread, command);
  }
  EXPECT_EQ(screen.caption, ShortLinkCopiedText);
  runToEnd(runner, thread, kCopyLongLink);
  EXPECT_EQ(screen.caption, LongLinkCopiedText);
  // The long box holds LongLinkFromPage because the short-to-long conversion in the loop wrote it
  // there, and the long copy takes it from that box.
  EXPECT_EQ(screen.clipboard, LongLinkFromPage);
}

// Calls setClipboardText directly, without a runner, to check the open/close pairing on its own.
TEST(SetClipboardText, ClosesTheClipboardWhateverHappened) {
  for (const bool refuseReplace : {false, true}) {
    ScreenState screen;
    screen.clipboard = kEarlierClipboard;
    FakeClipboard clipboard(screen);
    clipboard.refuseReplace = refuseReplace;
    // Returns true only when the text was replaced, and isOpen() being false after a refused
    // replace shows close() still ran.
    EXPECT_EQ(setClipboardText(clipboard, "new"), !refuseReplace);
    EXPECT_FALSE(clipboard.isOpen());
    EXPECT_EQ(screen.clipboard, refuseReplace ? kEarlierClipboard : "new");
  }
}

}  // namespace
}  // namespace drovane
