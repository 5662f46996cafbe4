// Every command, run to its end by a CommandRunner against a fake window,
// clipboard and fetcher, comparing the whole screen afterwards: what must
// change and everything that must not.
#include "ui/main/button_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/link_forms.h"
#include "convert/page_markers.h"
#include "testsupport/manual_env.h"
#include "testsupport/net/fake_fetcher.h"
#include "testsupport/two_way_page.h"
#include "testsupport/ui/fake_window.h"
#include "testsupport/ui/fake_window_thread.h"
#include "ui/main/command_texts.h"
#include "ui/runner/command_runner.h"

namespace drovane {
namespace {

using testing::FakeClipboard;
using testing::FakeFetcher;
using testing::FakeWindow;
using testing::FakeWindowThread;
using testing::LongLinkFromPage;
using testing::ManualEnv;
using testing::ShortLinkFromPage;
using testing::TwoWayPage;
using testing::ScreenState;

// Built with the link_forms helpers rather than spelled out, so the cases follow whatever form
// those helpers give.
const std::string ShortLink = makeShortLink("Qm2Np4Rs");
const std::string LongLink = makeLongLink("20240517", "5551234567");
// The same text as the window's starting caption. A run whose caption still equals it has left the
// caption alone.
const std::string InitialCaption = "Drovane v1.0   ---By Ulmaro";
const std::string EarlierClipboard = "earlier clipboard text";
// A std::string copy of the failure text, so it can sit in ScreenState values and the case table
// next to the other strings.
const std::string FailedText(ConversionFailedText);


// Fails: the fetch fails. Overlong: the page has every marker, each with a
// value a byte longer than any real one.
enum class Page { Converts, Fails, Overlong };

// Converts serves TwoWayPage. Fails gives an empty body with FetchFailure::ConnectFailed. Overlong
// builds a page in which each marker is followed by LongestMarkerValue + 1 nines. The first two
// values end in ';' and the last runs to the end of the page.
FakeFetcher fetcherFor(Page page) {
  if (page == Page::Converts) return FakeFetcher::serving(TwoWayPage);
  if (page == Page::Fails) return FakeFetcher(FetchOutcome{"", FetchFailure::ConnectFailed, 0});
  const std::string value(LongestMarkerValue + 1, '9');
  return FakeFetcher::serving("<html><script>" + std::string(ShareIdMarker) + value + ";" +
                              std::string(UserKeyMarker) + value + ";" + std::string(ShortUrlMarker) + value);
}

using Command = ButtonCommand;
using enum ButtonCommand;

// Runs command as a click does, and a conversion on to its shown result.
void runToEnd(CommandRunner& runner, FakeWindowThread& thread, ManualEnv& env, Command command) {
  // run must accept the command. A false here means the runner refused it, for instance because it
  // was still busy.
  ASSERT_TRUE(runner.run(command));
  // Workers are joined before posted tasks run. That way, whatever a conversion's worker handed
  // back to the window thread is already queued when runPostedTasks drains it.
  env.joinWorkers();
  thread.runPostedTasks();
  // After both steps nothing may still be in flight. A later runToEnd on the same runner depends
  // on this.
  ASSERT_FALSE(runner.busy());
}

// What one command left behind: the final screen and every address the fake fetcher was asked for,
// in order.
struct CommandRun {
  ScreenState screen;
  std::vector<std::string> requests;
};

// Builds a fresh set of fakes for each call, so no state carries over from one case to the next.
CommandRun run(Command command, const std::string& shortBox, const std::string& longBox, Page page) {
  CommandRun result;
  // In field order: short box, long box, caption, message boxes shown (none), clipboard.
  result.screen = {shortBox, longBox, InitialCaption, {}, EarlierClipboard};
  FakeWindow window(result.screen);
  FakeClipboard clipboard(result.screen);
  FakeFetcher fetcher = fetcherFor(page);
  FakeWindowThread thread;
  ManualEnv env;
  CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), env);
  runToEnd(runner, thread, env, command);
  // Checked on every run, whichever command was chosen, because an open clipboard would block
  // other programs.
  EXPECT_FALSE(clipboard.isOpen()) << "the clipboard was left open";
  result.requests = fetcher.requests();
  return result;
}

// One row of the main table: the starting boxes and page, then the whole screen and request list
// expected afterwards.
struct CommandCase {
  const char* name;
  Command command;
  std::string shortBox;
  std::string longBox;
  Page page;
  ScreenState expected;
  std::vector<std::string> requests;
};

// The failed cases start with a link already in the output box and expect FailedText over it, so a
// failure overwrites rather than keeps. The case with a leading space expects the fetch to receive
// " " plus the link unchanged. A box of spaces alone still counts as blank, so no fetch is made.
// The copy and help rows serve a page too, and their empty request lists show they never fetch.
TEST(ButtonCommands, ChangeExactlyWhatTheirOutcomeCallsFor) {
  const std::string spaces = "   ";
  const std::string typed = "typed by the user";
  const std::vector<std::string> none;
  const CommandCase cases[] = {
      // Conversions: a blank input asks for a link and fetches nothing.
      {"short to long, empty box", ShortToLong, "", typed, Page::Converts,
       {"", typed, InitialCaption, {std::string(AskForShortLinkText)}, EarlierClipboard}, none},
      {"short to long, spaces only", ShortToLong, spaces, typed, Page::Converts,
       {spaces, typed, InitialCaption, {std::string(AskForShortLinkText)}, EarlierClipboard}, none},
      {"short to long, failed", ShortToLong, ShortLink, LongLink, Page::Fails,
       {ShortLink, FailedText, InitialCaption, {}, EarlierClipboard}, {ShortLink}},
      {"short to long, values too long", ShortToLong, ShortLink, typed, Page::Overlong,
       {ShortLink, FailedText, InitialCaption, {}, EarlierClipboard}, {ShortLink}},
      {"short to long, converted over typed text", ShortToLong, ShortLink, typed, Page::Converts,
       {ShortLink, LongLinkFromPage, InitialCaption, {}, EarlierClipboard}, {ShortLink}},
      {"short to long, link with spaces fetched as typed", ShortToLong, " " + ShortLink, "", Page::Converts,
       {" " + ShortLink, LongLinkFromPage, InitialCaption, {}, EarlierClipboard}, {" " + ShortLink}},
      {"long to short, empty box", LongToShort, typed, "", Page::Converts,
       {typed, "", InitialCaption, {std::string(AskForLongLinkText)}, EarlierClipboard}, none},
      {"long to short, spaces only", LongToShort, typed, spaces, Page::Converts,
       {typed, spaces, InitialCaption, {std::string(AskForLongLinkText)}, EarlierClipboard}, none},
      {"long to short, failed", LongToShort, ShortLink, LongLink, Page::Fails,
       {FailedText, LongLink, InitialCaption, {}, EarlierClipboard}, {LongLink}},
      {"long to short, share code too long", LongToShort, typed, LongLink, Page::Overlong,
       {FailedText, LongLink, InitialCaption, {}, EarlierClipboard}, {LongLink}},
      {"long to short, converted over typed text", LongToShort, typed, LongLink, Page::Converts,
       {ShortLinkFromPage, LongLink, InitialCaption, {}, EarlierClipboard}, {LongLink}},
      // Copies: only a box without any byte is left alone; spaces are copied.
      {"copy short, empty box", CopyShortLink, "", LongLink, Page::Converts,
       {"", LongLink, InitialCaption, {}, EarlierClipboard}, none},
      {"copy short, spaces only", CopyShortLink, spaces, LongLink, Page::Converts,
       {spaces, LongLink, std::string(ShortLinkCopiedText), {}, spaces}, none},
      {"copy short, link", CopyShortLink, ShortLink, LongLink, Page::Fails,
       {ShortLink, LongLink, std::string(ShortLinkCopiedText), {}, ShortLink}, none},
      {"copy long, empty box", CopyLongLink, ShortLink, "", Page::Converts,
       {ShortLink, "", InitialCaption, {}, EarlierClipboard}, none},
      {"copy long, spaces only", CopyLongLink, ShortLink, spaces, Page::Converts,
       {ShortLink, spaces, std::string(LongLinkCopiedText), {}, spaces}, none},
      {"copy long, failure text", CopyLongLink, ShortLink, FailedText, Page::Fails,
       {ShortLink, FailedText, std::string(LongLinkCopiedText), {}, FailedText}, none},
      // Help reads nothing and writes nothing but its message box.
      {"help, empty boxes", ShowHelp, "", "", Page::Converts, {"", "", InitialCaption, {HelpText}, EarlierClipboard}, none},
      {"help, links", ShowHelp, ShortLink, LongLink, Page::Fails,
       {ShortLink, LongLink, InitialCaption, {HelpText}, EarlierClipboard}, none},
  };
  // SCOPED_TRACE puts the case's name on every failure below it. Each field is compared on its own
  // so a failure names the part of the screen that differs.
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
  // Exactly one refusal is set per case. refuseOpen makes opening the clipboard fail, and
  // otherwise refuseReplace makes setting its contents fail.
  const struct {
    const char* name;
    Command command;
    bool refuseOpen;
    std::string caption;
  } cases[] = {
      {"short, clipboard busy", CopyShortLink, true, std::string(ShortLinkCopyFailedText)},
      {"short, no memory", CopyShortLink, false, std::string(ShortLinkCopyFailedText)},
      {"long, clipboard busy", CopyLongLink, true, std::string(LongLinkCopyFailedText)},
      {"long, no memory", CopyLongLink, false, std::string(LongLinkCopyFailedText)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenState screen{ShortLink, LongLink, InitialCaption, {}, EarlierClipboard};
    FakeWindow window(screen);
    FakeClipboard clipboard(screen);
    clipboard.refuseOpen = c.refuseOpen;
    clipboard.refuseReplace = !c.refuseOpen;
    // A default FakeFetcher is enough here because a copy never fetches.
    FakeFetcher fetcher;
    FakeWindowThread thread;
    ManualEnv env;
    CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), env);
    runToEnd(runner, thread, env, c.command);
    // One comparison of the whole screen. Both boxes are unchanged, the caption is the failure
    // text, and the clipboard still holds its earlier text.
    EXPECT_EQ(screen, (ScreenState{ShortLink, LongLink, c.caption, {}, EarlierClipboard}));
    EXPECT_FALSE(clipboard.isOpen());
  }
}

// A box holding a character the window would not pass on as GBK: its
// conversion fails without a fetch, its copy fails and keeps the clipboard;
// the other box's commands are untouched by it.
TEST(ButtonCommands, UnreadableInputFailsItsCommandAlone) {
  // unreadable names the box the fake window refuses to read. The last case makes the output box
  // unreadable. A conversion only writes that box, so the conversion goes ahead and fetches.
  const struct {
    const char* name;
    Command command;
    EditBox unreadable;
    ScreenState expected;
    std::vector<std::string> requests;
  } cases[] = {
      {"short to long", ShortToLong, EditBox::ShortLink,
       {ShortLink, FailedText, InitialCaption, {}, EarlierClipboard}, {}},
      {"long to short", LongToShort, EditBox::LongLink, {FailedText, LongLink, InitialCaption, {}, EarlierClipboard}, {}},
      {"copy short", CopyShortLink, EditBox::ShortLink,
       {ShortLink, LongLink, std::string(ShortLinkCopyFailedText), {}, EarlierClipboard}, {}},
      {"copy long", CopyLongLink, EditBox::LongLink,
       {ShortLink, LongLink, std::string(LongLinkCopyFailedText), {}, EarlierClipboard}, {}},
      {"short to long, long box unreadable", ShortToLong, EditBox::LongLink,
       {ShortLink, LongLinkFromPage, InitialCaption, {}, EarlierClipboard}, {ShortLink}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenState screen{ShortLink, LongLink, InitialCaption, {}, EarlierClipboard};
    FakeWindow window(screen);
    // Reading this box fails, so the command sees no text rather than an empty one.
    window.unreadableBox = c.unreadable;
    FakeClipboard clipboard(screen);
    FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
    FakeWindowThread thread;
    ManualEnv env;
    CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), env);
    runToEnd(runner, thread, env, c.command);
    EXPECT_EQ(screen, c.expected);
    EXPECT_EQ(fetcher.requests(), c.requests);
    EXPECT_FALSE(clipboard.isOpen());
  }
}

// The caption keeps the last copy's text through conversions and the help;
// only the other copy command replaces it.
TEST(ButtonCommands, CaptionLastsUntilTheNextCopy) {
  // The clipboard starts empty so the final check can only pass if the last copy filled it.
  ScreenState screen{ShortLink, LongLink, InitialCaption, {}, ""};
  FakeWindow window(screen);
  FakeClipboard clipboard(screen);
  FakeFetcher fetcher = FakeFetcher::serving(TwoWayPage);
  FakeWindowThread thread;
  ManualEnv env;
  CommandRunner runner(window, clipboard, fetcher, thread.windowThread(), env);
  // One runner serves all five commands in turn. ShortToLong writes LongLinkFromPage into the long
  // box. LongToShort then reads that box and writes the short box. Neither of these, nor the help,
  // touches the caption set by the first copy.
  for (const Command command : {CopyShortLink, ShortToLong, LongToShort, ShowHelp}) {
    runToEnd(runner, thread, env, command);
  }
  EXPECT_EQ(screen.caption, ShortLinkCopiedText);
  // The long box now holds what ShortToLong wrote, which is why the clipboard is expected to hold
  // LongLinkFromPage rather than the starting LongLink.
  runToEnd(runner, thread, env, CopyLongLink);
  EXPECT_EQ(screen.caption, LongLinkCopiedText);
  EXPECT_EQ(screen.clipboard, LongLinkFromPage);
}

// Calls setClipboardText directly, once with each outcome. It returns true only when the contents
// were replaced, and the clipboard must be closed either way.
TEST(SetClipboardText, ClosesTheClipboardWhateverHappened) {
  for (const bool refuseReplace : {false, true}) {
    ScreenState screen;
    screen.clipboard = EarlierClipboard;
    FakeClipboard clipboard(screen);
    clipboard.refuseReplace = refuseReplace;
    EXPECT_EQ(setClipboardText(clipboard, "new"), !refuseReplace);
    EXPECT_FALSE(clipboard.isOpen());
    EXPECT_EQ(screen.clipboard, refuseReplace ? EarlierClipboard : "new");
  }
}

}  // namespace
}  // namespace drovane
