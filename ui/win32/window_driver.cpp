// A test program that drives drovane.exe from outside, as a user would,
// through the messages any Windows program can send another one. Run under
// Wine and Xvfb by window_wine_test on Linux, which starts the share-service
// simulator, answering each request a moment late, and hands over the links:
//
//   window_driver DROVANE_EXE SHORT_LINK LONG_OF_IT LONG_LINK SHORT_OF_IT
//
// It starts drovane.exe, finds its window by the caption, checks the window
// and every control, presses the buttons and reads the results back, checks
// the clipboard after each copy, types Shift+Tab and Space into the window
// brought to the front, and closes the window with Esc. Or, with
//
//   window_driver --without-window DROVANE_WITHOUT_WINDOW_EXE
//
// it starts the test build in which no window can be made and checks the box
// that says so and the exit code -1. Every
// failed check is printed; the exit code is the number of failures.
// The font and the icons are not asked for: Wine does not hand another
// process's GDI and icon handles across; the screenshot shows them.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/command_texts.h"
#include "ui/window_layout.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

int failures = 0;

void check(bool passed, const std::string& what) {
  if (passed) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

void checkEqual(long long actual, long long expected, const std::string& what) {
  check(actual == expected, what + ": " + std::to_string(actual) + " instead of " + std::to_string(expected));
}

void checkText(const std::string& actual, std::string_view expected, const std::string& what) {
  check(actual == expected, what + ": \"" + actual + "\" instead of \"" + std::string(expected) + "\"");
}

// Polls until condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// WM_GETTEXT, which the system carries across processes; GetWindowText
// would not ask another process's edit box.
std::string textOf(HWND window) {
  const auto length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

std::string clipboardText() {
  std::string text = "(clipboard not opened)";
  if (!waitFor([] { return OpenClipboard(nullptr) != FALSE; }, 5s)) return text;
  text = "(no CF_TEXT)";
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    const std::size_t size = GlobalSize(block);
    text = bytes == nullptr ? "(not locked)" : std::string(bytes, strnlen(bytes, size));
    if (strnlen(bytes, size) == size) text += "(no zero byte)";
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void checkPlace(HWND main, HWND control, const Rect& expected, const std::string& what) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  checkEqual(rect.left, expected.left, what + " left");
  checkEqual(rect.top, expected.top, what + " top");
  checkEqual(rect.right - rect.left, expected.width, what + " width");
  checkEqual(rect.bottom - rect.top, expected.height, what + " height");
}

void checkControl(HWND main, int id, const char* className, const Rect& place, const std::string& what) {
  HWND control = GetDlgItem(main, id);
  check(control != nullptr, what + " exists");
  if (control == nullptr) return;
  check(lstrcmpiA(classOf(control).c_str(), className) == 0, what + " is of class " + className);
  checkPlace(main, control, place, what);
  const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  check((style & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS)) == (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS),
        what + " is a visible child clipping its siblings");
  check(IsWindowEnabled(control), what + " is enabled");
}

void checkWindow(HWND main) {
  RECT outer{};
  GetWindowRect(main, &outer);
  const Position centred = centredWindowPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  checkEqual(outer.right - outer.left, WindowOuterWidth, "outer width");
  checkEqual(outer.bottom - outer.top, WindowOuterHeight, "outer height");
  checkEqual(outer.left, centred.left, "left, centred");
  checkEqual(outer.top, centred.top, "top, centred");
  const LONG_PTR style = GetWindowLongPtrA(main, GWL_STYLE);
  const LONG_PTR wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  check((style & wanted) == wanted, "caption, system menu, minimize box, clip children");
  check((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0, "no maximize box, no sizing border");
  check((GetWindowLongPtrA(main, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0, "not topmost");
  checkEqual(static_cast<long long>(GetClassLongPtrA(main, GCL_STYLE)), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
             "class styles");
}

void checkControls(HWND main) {
  checkControl(main, GroupBox.id, "Button", GroupBox.inClientArea, "group box");
  HWND group = GetDlgItem(main, GroupBox.id);
  checkText(textOf(group), GroupBox.caption, "group box caption");
  checkEqual(GetWindowLongPtrA(group, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP), BS_GROUPBOX, "group box style");
  for (const EditBoxLayout& box : EditBoxes) {
    const std::string what = "edit box " + std::to_string(box.id);
    checkControl(main, box.id, "Edit", inClientArea(box.inGroupBox), what);
    HWND edit = GetDlgItem(main, box.id);
    const LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
    check((style & (ES_AUTOHSCROLL | WS_TABSTOP)) == (ES_AUTOHSCROLL | WS_TABSTOP), what + " scrolls, tab stop");
    check((style & (ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE | ES_NOHIDESEL)) == 0,
          what + " plain single-line text");
    check((GetWindowLongPtrA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, what + " sunken border");
    checkText(textOf(edit), box.box == EditBox::ShortLink ? SampleShortLink : "", what + " text");
  }
  for (const ButtonLayout& button : Buttons) {
    const std::string what = "button " + std::to_string(button.id);
    checkControl(main, button.id, "Button", inClientArea(button.inGroupBox), what);
    HWND control = GetDlgItem(main, button.id);
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    checkEqual(style & BS_TYPEMASK, BS_PUSHBUTTON, what + " push button");
    const LONG_PTR wanted = WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    check((style & wanted) == wanted, what + " tab stop, centred, multiline");
    checkText(textOf(control), button.caption, what + " caption");
  }
}

// The identifiers of the controls in tab order.
std::vector<int> tabOrder() {
  std::vector<int> order;
  for (const EditBoxLayout& box : EditBoxes) order.push_back(box.id);
  for (const ButtonLayout& button : Buttons) order.push_back(button.id);
  return order;
}

// Tab from the short-link box visits every control in tab order and wraps.
// Posted keys suffice here: without Shift, the key state does not matter.
void checkTabOrder(HWND main) {
  HWND first = GetDlgItem(main, EditBoxes[0].id);
  check(waitFor([&] { return focusOf(main) == first; }, 5s), "focus in the short-link box at start");
  std::vector<int> order = tabOrder();
  order.push_back(EditBoxes[0].id);
  for (std::size_t i = 1; i < order.size(); ++i) {
    PostMessageA(focusOf(main), WM_KEYDOWN, VK_TAB, 0);
    HWND next = GetDlgItem(main, order[i]);
    check(waitFor([&] { return focusOf(main) == next; }, 5s), "Tab moves to control " + std::to_string(order[i]));
  }
}

// Enter would press a default button, but there is none; F1 opens no help.
void checkKeysThatDoNothing(HWND main) {
  HWND first = GetDlgItem(main, EditBoxes[0].id);
  const std::string before = textOf(first);
  for (WPARAM key : {VK_RETURN, VK_F1}) {
    PostMessageA(first, WM_KEYDOWN, key, 0);
    PostMessageA(first, WM_KEYUP, key, 0);
  }
  std::this_thread::sleep_for(500ms);
  check(FindWindowA(nullptr, std::string(MessageBoxCaption).c_str()) == nullptr, "Enter and F1 show nothing");
  check(focusOf(main) == first, "Enter and F1 leave the focus where it was");
  checkText(textOf(first), before, "Enter and F1 change no text");
  checkText(textOf(main), InitialWindowCaption, "Enter and F1 change no caption");
}

HWND messageBox(HWND main) {
  const std::string caption(MessageBoxCaption);
  HWND found = nullptr;
  waitFor([&] { return (found = FindWindowA(nullptr, caption.c_str())) != nullptr && found != main; }, 10s);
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

// Checks the message box a command shows, dismisses it.
void checkMessageBox(HWND main, std::string_view expected, const std::string& what) {
  HWND box = messageBox(main);
  check(box != nullptr, what + " shows a message box");
  if (box == nullptr) return;
  checkText(messageBoxText(box), expected, what + " text");
  check(!IsWindowEnabled(main), what + " keeps the window disabled");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  check(waitFor([&] { return !IsWindow(box) && IsWindowEnabled(main); }, 10s), what + " dismissed with OK");
}

// Presses a button that shows a message box, checks the box, dismisses it.
void checkMessageBoxOf(HWND main, int button, std::string_view expected, const std::string& what) {
  PostMessageA(GetDlgItem(main, button), BM_CLICK, 0, 0);
  checkMessageBox(main, expected, what);
}

void checkConversion(HWND main, EditBox from, std::string_view input, std::string_view expected, int button) {
  HWND source = GetDlgItem(main, EditBoxes[static_cast<std::size_t>(from)].id);
  HWND target = GetDlgItem(main, EditBoxes[1 - static_cast<std::size_t>(from)].id);
  SendMessageA(source, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::string(input).c_str()));
  SendMessageA(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  SendMessageA(GetDlgItem(main, button), BM_CLICK, 0, 0);
  const bool converted = waitFor([&] { return textOf(target) == expected; });
  checkText(textOf(target), expected, "conversion by button " + std::to_string(button));
  check(converted, "conversion in time");
  checkText(textOf(source), input, "input box kept");
}

int buttonFor(ButtonCommand command) {
  for (const ButtonLayout& button : Buttons) {
    if (button.command == command) return button.id;
  }
  return 0;
}

// While a conversion fetches (the simulator answers late), the window keeps
// answering messages and runs no other command.
void checkBusyWhileConverting(HWND main, std::string_view input, std::string_view expected) {
  HWND source = GetDlgItem(main, EditBoxes[0].id);
  HWND target = GetDlgItem(main, EditBoxes[1].id);
  SendMessageA(source, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::string(input).c_str()));
  SendMessageA(GetDlgItem(main, buttonFor(ButtonCommand::ShortToLong)), BM_CLICK, 0, 0);
  check(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, nullptr) != 0, "window answers while fetching");
  SendMessageA(GetDlgItem(main, buttonFor(ButtonCommand::CopyShortLink)), BM_CLICK, 0, 0);
  checkText(textOf(main), InitialWindowCaption, "no copy while a conversion fetches");
  check(waitFor([&] { return textOf(target) == expected; }), "the conversion ends all the same");
}

void checkCopy(HWND main, int button, EditBox box, std::string_view caption) {
  const std::string text = textOf(GetDlgItem(main, EditBoxes[static_cast<std::size_t>(box)].id));
  SendMessageA(GetDlgItem(main, button), BM_CLICK, 0, 0);
  checkText(textOf(main), caption, "caption after copy by " + std::to_string(button));
  checkText(clipboardText(), text, "clipboard after copy by " + std::to_string(button));
}

INPUT keyInput(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  return input;
}

// Types keys as the keyboard does, into whichever window is in front:
// pressed in the order given, released in reverse. Only input of this kind
// holds Shift down for the window's thread; a posted message cannot.
void typeKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(keyInput(key, 0));
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) inputs.push_back(keyInput(*key, KEYEVENTF_KEYUP));
  check(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size(), "keys typed");
}

bool bringToFront(HWND main) {
  SetForegroundWindow(main);
  return waitFor([&] { return GetForegroundWindow() == main; }, 5s);
}

// Types Tab until the control has the focus, at most once round.
bool tabTo(HWND main, int id) {
  HWND target = GetDlgItem(main, id);
  for (std::size_t presses = 0; presses <= tabOrder().size(); ++presses) {
    if (waitFor([&] { return focusOf(main) == target; }, 1s)) return true;
    typeKeys({VK_TAB});
  }
  return false;
}

// Shift+Tab from the short-link box wraps to the last button and visits
// every control backwards, back to the box.
void checkReverseTabOrder(HWND main) {
  check(tabTo(main, EditBoxes[0].id), "Tab reaches the short-link box");
  std::vector<int> order = tabOrder();
  order.push_back(EditBoxes[0].id);
  for (auto id = order.rbegin() + 1; id != order.rend(); ++id) {
    typeKeys({VK_SHIFT, VK_TAB});
    HWND previous = GetDlgItem(main, *id);
    check(waitFor([&] { return focusOf(main) == previous; }, 5s), "Shift+Tab moves to control " + std::to_string(*id));
  }
}

// Space on the focused button runs its command: a copy, and the help.
void checkSpaceOnButtons(HWND main) {
  const int copy = buttonFor(ButtonCommand::CopyShortLink);
  check(tabTo(main, copy), "Tab reaches the copy button");
  typeKeys({VK_SPACE});
  check(waitFor([&] { return textOf(main) == ShortLinkCopiedText; }, 5s), "Space on the copy button copies");
  checkText(clipboardText(), textOf(GetDlgItem(main, EditBoxes[0].id)), "clipboard after Space on the copy button");
  check(tabTo(main, buttonFor(ButtonCommand::ShowHelp)), "Tab reaches the help button");
  typeKeys({VK_SPACE});
  checkMessageBox(main, HelpText, "Space on the help button");
}

// Shift+Tab and Space, typed into the window brought to the front.
void checkTypedKeys(HWND main) {
  check(bringToFront(main), "window brought to the front");
  checkReverseTabOrder(main);
  checkSpaceOnButtons(main);
}

std::optional<PROCESS_INFORMATION> start(const std::string& program) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("FAILED: cannot start %s\n", program.c_str());
    return std::nullopt;
  }
  return process;
}

void checkExitCode(PROCESS_INFORMATION& process, DWORD expected, const std::string& what) {
  check(WaitForSingleObject(process.hProcess, 15'000) == WAIT_OBJECT_0, what + " ends the program");
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  checkEqual(exitCode, expected, "exit code after " + what);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// A drovane.exe that cannot make its window says so in a box of its own,
// without the window, and ends with -1 once the box is dismissed.
int driveWithoutWindow(const std::string& program) {
  std::optional<PROCESS_INFORMATION> process = start(program);
  if (!process) return 1;
  const std::string caption(StartupFailureCaption);
  HWND box = nullptr;
  check(waitFor([&] { return (box = FindWindowA(nullptr, caption.c_str())) != nullptr; }), "failure box shown");
  if (box != nullptr) {
    checkText(messageBoxText(box), StartupFailureText, "failure box text");
    check(FindWindowA(nullptr, std::string(InitialWindowCaption).c_str()) == nullptr, "no window beside the box");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  checkExitCode(*process, static_cast<DWORD>(-1), "the failure box");
  return failures;
}

int drive(const std::string& program, char** links) {
  std::optional<PROCESS_INFORMATION> process = start(program);
  if (!process) return 1;
  const std::string caption(InitialWindowCaption);
  HWND main = nullptr;
  check(waitFor([&] { return (main = FindWindowA(nullptr, caption.c_str())) != nullptr; }), "window found by caption");
  if (main == nullptr) {
    TerminateProcess(process->hProcess, 1);
    return failures;
  }
  checkWindow(main);
  checkControls(main);
  checkTabOrder(main);
  checkKeysThatDoNothing(main);
  checkBusyWhileConverting(main, links[0], links[1]);
  checkConversion(main, EditBox::ShortLink, links[0], links[1], buttonFor(ButtonCommand::ShortToLong));
  checkConversion(main, EditBox::LongLink, links[2], links[3], buttonFor(ButtonCommand::LongToShort));
  checkCopy(main, buttonFor(ButtonCommand::CopyShortLink), EditBox::ShortLink, ShortLinkCopiedText);
  checkCopy(main, buttonFor(ButtonCommand::CopyLongLink), EditBox::LongLink, LongLinkCopiedText);
  checkTypedKeys(main);
  checkMessageBoxOf(main, buttonFor(ButtonCommand::ShowHelp), HelpText, "help");
  const std::string longLink = textOf(GetDlgItem(main, EditBoxes[1].id));
  SendMessageA(GetDlgItem(main, EditBoxes[0].id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("   "));
  checkMessageBoxOf(main, buttonFor(ButtonCommand::ShortToLong), AskForShortLinkText, "blank short link");
  checkText(textOf(GetDlgItem(main, EditBoxes[1].id)), longLink, "long-link box kept after a blank input");

  PostMessageA(GetDlgItem(main, EditBoxes[1].id), WM_KEYDOWN, VK_ESCAPE, 0);
  checkExitCode(*process, 0, "Esc");
  return failures;
}

}  // namespace
}  // namespace drovane

int main(int argc, char** argv) {
  if (argc == 6) return drovane::drive(argv[1], argv + 2);
  if (argc == 3 && std::string_view(argv[1]) == "--without-window") return drovane::driveWithoutWindow(argv[2]);
  std::printf(
      "usage: window_driver DROVANE_EXE SHORT_LINK LONG_OF_IT LONG_LINK SHORT_OF_IT\n"
      "       window_driver --without-window DROVANE_WITHOUT_WINDOW_EXE\n");
  return 100;
}
