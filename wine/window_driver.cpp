// A test program that drives drovane.exe from outside, as a user would,
// through the messages any Windows program can send another one. Run under
// Wine and Xvfb by window_wine_test on Linux, which starts the share-service
// simulator and hands over the links:
//
//   window_driver [gtest options] DROVANE_EXE SHORT_LINK LONG_OF_IT LONG_LINK SHORT_OF_IT RELEASE_FILE
//
// The simulator holds every answer while RELEASE_FILE does not exist. The
// driver removes it before it looks at the window while a conversion is on
// its way, and makes it once it has looked, and before any conversion whose
// answer it waits for, so that what it sees of a fetch does not depend on
// how quickly it looks.
//
// Each DrovaneWindow test starts a drovane.exe of its own, finds its window
// by the caption, and ends it afterwards, so that the tests hold in any
// order, alone or together: the window and every control, the keys, the
// busy window during a fetch, the conversions, the copies with the
// clipboard, Shift+Tab and Space typed into the window brought to the front,
// the message boxes, and Esc, which must end the program with 0. Or, with
//
//   window_driver [gtest options] --without-window DROVANE_WITHOUT_WINDOW_EXE
//
// it runs the WindowlessBuild test: the test build in which no window can be
// made must say so in a box and end with -1.
//
// Every text is asked for and set through the W calls and compared as GBK,
// so that the checks hold in any locale the program runs in (window_wine_test
// runs it in three).
//
// Each check is a GoogleTest expectation that names what it looked at; the
// exit code is GoogleTest's. The font and the icons are not asked for: Wine
// does not hand another process's GDI and icon handles across; the
// screenshot shows them.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/main/command_texts.h"
#include "ui/main/window_layout.h"
#include "ui/win32/wide_text.h"
#include "wine/driver_support.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

// What the command line gave, after GoogleTest took its own options.
struct DriverArguments {
  std::string program;
  std::string shortLink, longOfIt, longLink, shortOfIt;
  std::string releaseFile;
};
DriverArguments arguments;

// Makes the simulator hold its answers from now on, until releaseAnswers():
// it holds every answer while the release file does not exist.
void holdAnswers() {
  const bool removed = DeleteFileA(arguments.releaseFile.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
  EXPECT_TRUE(removed) << "cannot remove " << arguments.releaseFile << ": error " << GetLastError();
}

// Lets the simulator answer, from now on, the answers it holds included.
// Making the release file again does no harm.
void releaseAnswers() {
  const HANDLE file = CreateFileA(arguments.releaseFile.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot make " << arguments.releaseFile << ": error " << GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// The identifiers of the controls in tab order.
std::vector<int> tabOrder() {
  std::vector<int> order;
  for (const EditBoxLayout& box : EditBoxes) order.push_back(box.id);
  for (const ButtonLayout& button : Buttons) order.push_back(button.id);
  return order;
}

int buttonFor(ButtonCommand command) {
  for (const ButtonLayout& button : Buttons) {
    if (button.command == command) return button.id;
  }
  return 0;
}

// The first message box titled with the commands' caption, other than main.
HWND findMessageBox(HWND main) {
  HWND found = nullptr;
  waitFor([&] { return (found = windowCaptioned(MessageBoxCaption)) != nullptr && found != main; }, 10s);
  return found;
}

// The text of a message box: its static control's.
std::string messageBoxText(HWND box) {
  std::string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM found) -> BOOL {
        if (lstrcmpiA(classOf(child).c_str(), "Static") != 0 || textOf(child).empty()) return TRUE;
        *reinterpret_cast<std::string*>(found) = textOf(child);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// Whether window belongs to the process.
bool belongsTo(HWND window, const PROCESS_INFORMATION& process) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == process.dwProcessId;
}

// A drovane.exe for each test, started before it and ended after it.
class DrovaneWindow : public ::testing::Test {
 protected:
  // The window is the one of this test's program: another test's, on its
  // way out, may still bear the same caption.
  void SetUp() override {
    process_ = start(arguments.program);
    ASSERT_TRUE(process_) << "cannot start " << arguments.program;
    // Shown only once every control is made and placed.
    ASSERT_TRUE(waitFor([&] {
      main_ = windowCaptioned(InitialWindowCaption);
      return main_ != nullptr && belongsTo(main_, *process_) && IsWindowVisible(main_);
    })) << "no window with the initial caption";
  }

  // A program that is still running is ended, and waited for, so that its
  // window is gone before the next test looks for its own.
  void TearDown() override {
    if (!process_) return;
    if (WaitForSingleObject(process_->hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_->hProcess, 1);
      WaitForSingleObject(process_->hProcess, 15'000);
    }
    closeHandles(*process_);
  }

  HWND control(int id) const { return GetDlgItem(main_, id); }
  HWND box(EditBox which) const { return control(EditBoxes[static_cast<std::size_t>(which)].id); }
  HWND button(ButtonCommand command) const { return control(buttonFor(command)); }
  bool focusReaches(HWND target, std::chrono::milliseconds limit = 5s) const {
    return waitFor([&] { return focusOf(main_) == target; }, limit);
  }

  // Checks the message box a command shows, then dismisses it with OK.
  void expectMessageBox(std::string_view expected) const {
    HWND shown = findMessageBox(main_);
    ASSERT_NE(shown, nullptr) << "no message box";
    EXPECT_EQ(messageBoxText(shown), expected);
    EXPECT_FALSE(IsWindowEnabled(main_)) << "the window is not disabled under the box";
    PostMessageA(shown, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(shown) && IsWindowEnabled(main_); }, 10s)) << "OK did not dismiss it";
  }

  // Types Tab until the control has the focus, at most once round.
  bool tabTo(HWND target) const {
    for (std::size_t presses = 0; presses <= tabOrder().size(); ++presses) {
      if (focusReaches(target, 1s)) return true;
      typeKeys({VK_TAB});
    }
    return false;
  }

  std::optional<PROCESS_INFORMATION> process_;
  HWND main_ = nullptr;
};

// The DPI of the screen the window is on, the only one. Wine 8 answers
// GetDpiForWindow for another process's window with 96 whatever it is.
int dpiOf(HWND) { return static_cast<int>(GetDpiForSystem()); }

// How far a measure may lie from the layout's, scaled: nothing at the
// layout's own DPI, a pixel of rounding elsewhere.
int toleranceAt(int dpi) { return dpi == LayoutDpi ? 0 : 1; }

// The control's place in the main window's client area: the layout's,
// scaled to the window's DPI.
void expectPlace(HWND main, HWND control, const Rect& inLayout) {
  const int dpi = dpiOf(main);
  const Rect expected = scaledToDpi(inLayout, dpi);
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_NEAR(rect.left, expected.left, toleranceAt(dpi)) << "left";
  EXPECT_NEAR(rect.top, expected.top, toleranceAt(dpi)) << "top";
  EXPECT_NEAR(rect.right - rect.left, expected.width, toleranceAt(dpi)) << "width";
  EXPECT_NEAR(rect.bottom - rect.top, expected.height, toleranceAt(dpi)) << "height";
}

// A visible, enabled child of the window's class, at its place.
void expectControl(HWND main, HWND control, const char* className, const Rect& place) {
  ASSERT_NE(control, nullptr) << "no such control";
  EXPECT_EQ(lstrcmpiA(classOf(control).c_str(), className), 0) << classOf(control) << " instead of " << className;
  expectPlace(main, control, place);
  const LONG_PTR wanted = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  EXPECT_EQ(styleOf(control) & wanted, wanted) << "not a visible child clipping its siblings";
  EXPECT_TRUE(IsWindowEnabled(control));
}

// At 96 DPI 481 x 177 outside; at any DPI the client area that leaves at 96
// DPI, scaled. The window's DPI and the system's ANSI code page are printed
// for window_wine_test to check.
TEST_F(DrovaneWindow, IsCentredAtTheSizeForItsDpiWithItsFrame) {
  const int dpi = dpiOf(main_);
  std::printf("window DPI: %d\nANSI code page: %u\n", dpi, GetACP());
  RECT outer{};
  GetWindowRect(main_, &outer);
  RECT client{};
  GetClientRect(main_, &client);
  std::printf("outer %ldx%ld, client %ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top, client.right,
              client.bottom);
  if (dpi == LayoutDpi) {
    EXPECT_EQ(outer.right - outer.left, WindowOuterWidth) << "outer width";
    EXPECT_EQ(outer.bottom - outer.top, WindowOuterHeight) << "outer height";
  }
  RECT frame{};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(styleOf(main_)), FALSE, 0, LayoutDpi);
  EXPECT_NEAR(client.right, scaledToDpi(WindowOuterWidth - (frame.right - frame.left), dpi), toleranceAt(dpi))
      << "client width";
  EXPECT_NEAR(client.bottom, scaledToDpi(WindowOuterHeight - (frame.bottom - frame.top), dpi), toleranceAt(dpi))
      << "client height";
  const Position centred = centredWindowPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                 outer.right - outer.left, outer.bottom - outer.top);
  EXPECT_EQ(outer.left, centred.left) << "left, centred";
  EXPECT_EQ(outer.top, centred.top) << "top, centred";
  const LONG_PTR wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  EXPECT_EQ(styleOf(main_) & wanted, wanted) << "caption, system menu, minimize box, clip children";
  EXPECT_EQ(styleOf(main_) & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0) << "a maximize box or a sizing border";
  EXPECT_EQ(GetWindowLongPtrA(main_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "topmost";
  EXPECT_EQ(GetClassLongPtrA(main_, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS))
      << "class styles";
}

TEST_F(DrovaneWindow, ControlsSitAtTheirPlacesWithTheirStylesAndTexts) {
  {
    SCOPED_TRACE("group box");
    HWND group = control(GroupBox.id);
    expectControl(main_, group, "Button", GroupBox.inClientArea);
    EXPECT_EQ(textOf(group), GroupBox.caption);
    EXPECT_EQ(styleOf(group) & (BS_TYPEMASK | WS_TABSTOP), BS_GROUPBOX);
  }
  for (const EditBoxLayout& layout : EditBoxes) {
    SCOPED_TRACE("edit box " + std::to_string(layout.id));
    HWND edit = control(layout.id);
    expectControl(main_, edit, "Edit", inClientArea(layout.inGroupBox));
    EXPECT_EQ(styleOf(edit) & (ES_AUTOHSCROLL | WS_TABSTOP), ES_AUTOHSCROLL | WS_TABSTOP) << "scrolls, tab stop";
    EXPECT_EQ(styleOf(edit) & (ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE | ES_NOHIDESEL), 0)
        << "not plain single-line text";
    EXPECT_NE(GetWindowLongPtrA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << "no sunken border";
    EXPECT_EQ(textOf(edit), layout.box == EditBox::ShortLink ? SampleShortLink : "");
  }
  for (const ButtonLayout& layout : Buttons) {
    SCOPED_TRACE("button " + std::to_string(layout.id));
    HWND pushButton = control(layout.id);
    expectControl(main_, pushButton, "Button", inClientArea(layout.inGroupBox));
    EXPECT_EQ(styleOf(pushButton) & BS_TYPEMASK, BS_PUSHBUTTON);
    const LONG_PTR wanted = WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    EXPECT_EQ(styleOf(pushButton) & wanted, wanted) << "tab stop, centred, multiline";
    EXPECT_EQ(textOf(pushButton), layout.caption);
  }
}

TEST_F(DrovaneWindow, TabVisitsEveryControlInOrderAndWraps) {
  ASSERT_TRUE(focusReaches(box(EditBox::ShortLink))) << "the focus is not in the short-link box at start";
  std::vector<int> order = tabOrder();
  order.push_back(order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    PostMessageA(focusOf(main_), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(focusReaches(control(order[i]))) << "Tab did not move to control " << order[i];
  }
}

// An edit box's selection as EM_GETSEL packs it: the start in the low word,
// the end in the high one.
constexpr DWORD packedSelection(WORD start, WORD end) { return static_cast<DWORD>(MAKELONG(start, end)); }

DWORD selectionOf(HWND edit) { return static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0)); }

// Posts a selection to the edit box behind what was posted to it before and
// waits until the box shows it: by then the window's thread has handled
// everything that was ahead of it in its queue.
bool postedSelectionShows(HWND edit, WORD start, WORD end) {
  PostMessageW(edit, EM_SETSEL, start, end);
  return waitFor([&] { return selectionOf(edit) == packedSelection(start, end); }, 10s);
}

// Enter would press a default button, but there is none; F1 opens no help.
TEST_F(DrovaneWindow, EnterAndF1DoNothing) {
  HWND first = box(EditBox::ShortLink);
  const std::string before = textOf(first);
  ASSERT_GE(before.size(), 4u) << "too short a text to mark selections in";
  const DWORD selection = selectionOf(first);
  // Two selections the box does not show yet, and not the same.
  const WORD from = selection == packedSelection(1, 2) || selection == packedSelection(1, 3) ? 2 : 1;
  for (WPARAM key : {VK_RETURN, VK_F1}) {
    PostMessageA(first, WM_KEYDOWN, key, 0);
    PostMessageA(first, WM_KEYUP, key, 0);
  }
  // The keys are handled once the first selection shows; what they posted
  // in turn (their WM_CHAR, F1's WM_KEYF1) is behind it, and handled once
  // the second one shows.
  EXPECT_TRUE(postedSelectionShows(first, from, static_cast<WORD>(from + 1))) << "the keys were not handled";
  EXPECT_TRUE(postedSelectionShows(first, from, static_cast<WORD>(from + 2))) << "what the keys posted was not handled";
  SendMessageW(first, EM_SETSEL, LOWORD(selection), HIWORD(selection));
  EXPECT_EQ(windowCaptioned(MessageBoxCaption), nullptr) << "a message box opened";
  EXPECT_EQ(focusOf(main_), first) << "the focus moved";
  EXPECT_EQ(textOf(first), before);
  EXPECT_EQ(textOf(main_), InitialWindowCaption);
}

// While a conversion fetches (the simulator holds its answer until the
// release), the window keeps answering messages and runs no other command;
// once the answer is let go, the conversion ends all the same.
TEST_F(DrovaneWindow, RefusesCommandsWhileAConversionFetches) {
  holdAnswers();
  setTextOf(box(EditBox::ShortLink), arguments.shortLink);
  SendMessageA(button(ButtonCommand::ShortToLong), BM_CLICK, 0, 0);
  EXPECT_NE(SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, nullptr), 0)
      << "the window does not answer while fetching";
  SendMessageA(button(ButtonCommand::CopyShortLink), BM_CLICK, 0, 0);
  EXPECT_EQ(textOf(main_), InitialWindowCaption) << "a copy ran while a conversion fetched";
  EXPECT_NE(textOf(box(EditBox::LongLink)), arguments.longOfIt) << "converted before the answer was let go";
  releaseAnswers();
  EXPECT_TRUE(waitFor([&] { return textOf(box(EditBox::LongLink)) == arguments.longOfIt; }))
      << "the conversion did not end: " << textOf(box(EditBox::LongLink));
}

TEST_F(DrovaneWindow, ConvertsBothWaysAndKeepsTheInput) {
  releaseAnswers();
  const struct {
    EditBox from;
    ButtonCommand command;
    std::string input, expected;
  } cases[] = {
      {EditBox::ShortLink, ButtonCommand::ShortToLong, arguments.shortLink, arguments.longOfIt},
      {EditBox::LongLink, ButtonCommand::LongToShort, arguments.longLink, arguments.shortOfIt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    HWND source = box(c.from);
    HWND target = box(c.from == EditBox::ShortLink ? EditBox::LongLink : EditBox::ShortLink);
    setTextOf(source, c.input);
    setTextOf(target, "");
    SendMessageA(button(c.command), BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([&] { return textOf(target) == c.expected; })) << "not converted in time";
    EXPECT_EQ(textOf(target), c.expected);
    EXPECT_EQ(textOf(source), c.input) << "the input box changed";
  }
}

// A character GBK cannot hold, typed or pasted into the input box, fails the
// conversion: no "?" or look-alike is fetched in its place. Its copy fails
// too.
TEST_F(DrovaneWindow, InputThatGbkCannotHoldFailsTheConversionAndTheCopy) {
  const std::wstring typed = L"http://127.0.0.1/s/\u00C0\U0001F600";
  setWideTextOf(box(EditBox::ShortLink), typed);
  setTextOf(box(EditBox::LongLink), "");
  SendMessageA(button(ButtonCommand::ShortToLong), BM_CLICK, 0, 0);
  EXPECT_TRUE(waitFor([&] { return textOf(box(EditBox::LongLink)) == ConversionFailedText; }, 10s))
      << "the conversion did not fail: " << textOf(box(EditBox::LongLink));
  EXPECT_EQ(wideTextOf(box(EditBox::ShortLink)), typed) << "the input box changed";
  SendMessageA(button(ButtonCommand::CopyShortLink), BM_CLICK, 0, 0);
  EXPECT_EQ(textOf(main_), ShortLinkCopyFailedText);
}

TEST_F(DrovaneWindow, CopiesEitherBoxToTheClipboardAndSaysSoInTheCaption) {
  setTextOf(box(EditBox::ShortLink), arguments.shortLink);
  setTextOf(box(EditBox::LongLink), arguments.longLink);
  const struct {
    ButtonCommand command;
    EditBox from;
    std::string_view caption;
  } cases[] = {
      {ButtonCommand::CopyShortLink, EditBox::ShortLink, ShortLinkCopiedText},
      {ButtonCommand::CopyLongLink, EditBox::LongLink, LongLinkCopiedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption));
    const std::string text = textOf(box(c.from));
    SendMessageA(button(c.command), BM_CLICK, 0, 0);
    EXPECT_EQ(textOf(main_), c.caption);
    EXPECT_EQ(clipboardText(), text);
  }
}

// Shift+Tab from the short-link box wraps to the last button and visits every
// control backwards, back to the box; typed into the window brought to the
// front.
TEST_F(DrovaneWindow, ShiftTabTypedAtTheKeyboardGoesBackwardsAndWraps) {
  SetForegroundWindow(main_);
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == main_; }, 5s)) << "not brought to the front";
  ASSERT_TRUE(tabTo(box(EditBox::ShortLink))) << "Tab does not reach the short-link box";
  std::vector<int> order = tabOrder();
  order.push_back(order.front());
  for (auto id = order.rbegin() + 1; id != order.rend(); ++id) {
    typeKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(focusReaches(control(*id))) << "Shift+Tab did not move to control " << *id;
  }
}

// Space on the focused button runs its command: a copy, and the help.
TEST_F(DrovaneWindow, SpaceTypedOnAButtonRunsItsCommand) {
  ASSERT_TRUE(tabTo(button(ButtonCommand::CopyShortLink))) << "Tab does not reach the copy button";
  typeKeys({VK_SPACE});
  EXPECT_TRUE(waitFor([&] { return textOf(main_) == ShortLinkCopiedText; }, 5s)) << "Space did not copy";
  EXPECT_EQ(clipboardText(), textOf(box(EditBox::ShortLink)));
  ASSERT_TRUE(tabTo(button(ButtonCommand::ShowHelp))) << "Tab does not reach the help button";
  typeKeys({VK_SPACE});
  expectMessageBox(HelpText);
}

TEST_F(DrovaneWindow, HelpShowsItsBoxModally) {
  PostMessageA(button(ButtonCommand::ShowHelp), BM_CLICK, 0, 0);
  expectMessageBox(HelpText);
}

TEST_F(DrovaneWindow, BlankInputShowsThePromptAndKeepsTheOtherBox) {
  const std::string longLink = textOf(box(EditBox::LongLink));
  setTextOf(box(EditBox::ShortLink), "   ");
  PostMessageA(button(ButtonCommand::ShortToLong), BM_CLICK, 0, 0);
  expectMessageBox(AskForShortLinkText);
  EXPECT_EQ(textOf(box(EditBox::LongLink)), longLink);
}

// Esc in an edit box closes the window, and the program ends with 0.
TEST_F(DrovaneWindow, EscapeEndsTheProgramWithZero) {
  PostMessageA(box(EditBox::LongLink), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(exitCodeOf(*process_), std::optional<DWORD>(0));
}

// A drovane.exe that cannot make its window says so in a box of its own,
// without the window, and ends with -1 once the box is dismissed.
TEST(WindowlessBuild, ReportsTheFailureInABoxAndEndsWithMinusOne) {
  std::optional<PROCESS_INFORMATION> process = start(arguments.program);
  ASSERT_TRUE(process) << "cannot start " << arguments.program;
  HWND box = nullptr;
  EXPECT_TRUE(waitFor([&] { return (box = windowCaptioned(StartupFailureCaption)) != nullptr; })) << "no failure box";
  if (box != nullptr) {
    EXPECT_EQ(messageBoxText(box), StartupFailureText);
    EXPECT_EQ(windowCaptioned(InitialWindowCaption), nullptr) << "a window beside the box";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  const std::optional<DWORD> exitCode = exitCodeOf(*process);
  if (!exitCode) TerminateProcess(process->hProcess, 1);
  EXPECT_EQ(exitCode, std::optional<DWORD>(static_cast<DWORD>(-1)));
  closeHandles(*process);
}

}  // namespace
}  // namespace drovane

int main(int argc, char** argv) {
  // Measures in the screen's own pixels, as drovane.exe draws in them; Wine
  // 8 knows per-monitor awareness of the first version only.
  if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const bool filtered = GTEST_FLAG_GET(filter) != "*";
  const std::vector<std::string> rest(argv + 1, argv + argc);
  if (rest.size() == 6) {
    drovane::arguments = {rest[0], rest[1], rest[2], rest[3], rest[4], rest[5]};
    if (!filtered) GTEST_FLAG_SET(filter, "DrovaneWindow.*");
  } else if (rest.size() == 2 && rest[0] == "--without-window") {
    drovane::arguments.program = rest[1];
    GTEST_FLAG_SET(filter, "WindowlessBuild.*");
  } else {
    std::printf(
        "usage: window_driver DROVANE_EXE SHORT_LINK LONG_OF_IT LONG_LINK SHORT_OF_IT RELEASE_FILE\n"
        "       window_driver --without-window DROVANE_WITHOUT_WINDOW_EXE\n");
    return 100;
  }
  return RUN_ALL_TESTS();
}
