// A test program that drives drovane.exe's batch window from outside, as a
// user would, through the messages any Windows program can send another
// one. Run under Wine and Xvfb by batch_window_wine_test on Linux, which
// starts the share-service simulator answering any share link and hands
// over a forum post of links to it and the converted links it must give:
//
//   batch_window_driver [gtest options] DROVANE_EXE POST_FILE EXPECTED_FILE
//
// POST_FILE is UTF-8 text; EXPECTED_FILE the converted links as the copy
// gives them. The BatchWindowAlone tests start "drovane.exe --batch" once
// and run in order: the window as it opens, Tab, a pasted post converted
// and copied, the command keys, the settings kept in the registry, and last
// Esc, which must end the program with 0. BatchWindowFromMainWindow opens it with Ctrl+B
// and closes it alone with Esc. The settings' registry key is removed
// before and after, so that the window opens with the defaults and the
// prefix is left as it was.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ui/batch/batch_texts.h"
#include "ui/main/command_texts.h"
#include "ui/win32/batch_window_layout.h"
#include "ui/win32/registry_settings_store.h"
#include "wine/driver_support.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

struct DriverArguments {
  std::string program;
  std::wstring post;      // as pasted
  std::string expected;   // the copied results
  std::size_t links = 0;  // in the post
};
DriverArguments arguments;

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring wideFromUtf8(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

void forgetSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, BatchSettingsKey); }

std::optional<std::wstring> storedSetting(const wchar_t* name) {
  wchar_t value[64] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, BatchSettingsKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

HWND visibleWindowCaptioned(std::string_view caption) {
  HWND found = nullptr;
  waitFor([&] { return (found = windowCaptioned(caption)) != nullptr && IsWindowVisible(found); });
  return found;
}

// Pastes text into the box as Ctrl+V does: through the clipboard. (A
// multi-line box given its text by WM_SETTEXT tells its window nothing.)
void pasteInto(HWND box, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  ASSERT_NE(block, nullptr);
  std::memcpy(GlobalLock(block), text.c_str(), bytes);
  GlobalUnlock(block);
  ASSERT_TRUE(waitFor([] { return OpenClipboard(nullptr) != FALSE; }, 5s)) << "the clipboard cannot be opened";
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(block);
  ASSERT_TRUE(placed) << "the post is not on the clipboard";
  SendMessageW(box, WM_PASTE, 0, 0);
}

void pressKey(HWND target, WPARAM key) {
  PostMessageW(target, WM_KEYDOWN, key, 0);
  PostMessageW(target, WM_KEYUP, key, 0);
}

HWND controlOf(HWND batch, BatchControl which) { return GetDlgItem(batch, batchControlId(which)); }

// One "drovane.exe --batch" for the whole suite, started before its first
// test; the tests run in the order written and the last one closes it.
class BatchWindowAlone : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    forgetSettings();
    process_ = start(arguments.program, "--batch");
    if (process_) batch_ = visibleWindowCaptioned(BatchWindowCaption);
  }

  static void TearDownTestSuite() {
    if (process_) {
      if (WaitForSingleObject(process_->hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_->hProcess, 1);
      closeHandles(*process_);
      process_.reset();
    }
    forgetSettings();
  }

  void SetUp() override {
    ASSERT_TRUE(process_) << "cannot start " << arguments.program;
    ASSERT_NE(batch_, nullptr) << "no visible batch window";
    ASSERT_EQ(WaitForSingleObject(process_->hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program has ended";
  }

  static HWND control(BatchControl which) { return controlOf(batch_, which); }
  static bool focusReaches(HWND target) {
    return waitFor([&] { return focusOf(batch_) == target; }, 5s);
  }

  static inline std::optional<PROCESS_INFORMATION> process_;
  static inline HWND batch_ = nullptr;
};

TEST_F(BatchWindowAlone, OpensAloneWithTheDefaultsAndNothingToStart) {
  const HWND main = windowCaptioned(InitialWindowCaption);
  EXPECT_TRUE(main == nullptr || !IsWindowVisible(main)) << "the main window shows beside it";
  EXPECT_TRUE(focusReaches(control(BatchControl::Input))) << "the focus is not in the text box";
  const struct {
    BatchControl control;
    std::string_view text;
  } texts[] = {
      {BatchControl::Prompt, BatchInputPrompt},     {BatchControl::OpenFile, OpenFileCaption},
      {BatchControl::Start, StartCaption},           {BatchControl::Cancel, CancelCaption},
      {BatchControl::RetryFailed, RetryFailedCaption}, {BatchControl::CopyResults, CopyResultsCaption},
      {BatchControl::CopyTable, CopyTableCaption},   {BatchControl::Save, SaveCaption},
      {BatchControl::Jobs, "4"},                     {BatchControl::PerHost, "2"},
      {BatchControl::Rate, "1"},                     {BatchControl::Retries, "3"},
  };
  for (const auto& expected : texts) {
    EXPECT_EQ(textOf(control(expected.control)), expected.text) << "control " << batchControlId(expected.control);
  }
  EXPECT_EQ(textOf(batch_), BatchWindowCaption);
  EXPECT_FALSE(IsWindowEnabled(control(BatchControl::Start))) << "Start with no links";
  EXPECT_FALSE(IsWindowEnabled(control(BatchControl::Cancel))) << "Cancel with no run";
  EXPECT_EQ(styleOf(control(BatchControl::Table)) & (LVS_OWNERDATA | LVS_TYPEMASK), LVS_OWNERDATA | LVS_REPORT)
      << "not a virtual report list";
}

// Reading order, skipping the buttons that have nothing to do, and round
// to the text box again: Tab leaves the multi-line box too.
TEST_F(BatchWindowAlone, TabVisitsTheControlsInReadingOrder) {
  ASSERT_TRUE(focusReaches(control(BatchControl::Input)));
  const BatchControl order[] = {BatchControl::OpenFile,    BatchControl::Jobs,      BatchControl::PerHost,
                                BatchControl::Rate,        BatchControl::Retries,   BatchControl::Table,
                                BatchControl::CopyResults, BatchControl::CopyTable, BatchControl::Save,
                                BatchControl::Input};
  for (BatchControl next : order) {
    pressKey(focusOf(batch_), VK_TAB);
    EXPECT_TRUE(focusReaches(control(next))) << "Tab did not move to control " << batchControlId(next);
  }
}

// Fast settings typed into their boxes, the post pasted, Enter outside the
// text box; every link converted, and copied in the post's order.
TEST_F(BatchWindowAlone, ConvertsAPastedPostAndCopiesTheResultsInOrder) {
  for (const auto& [setting, value] : {std::pair{BatchControl::Jobs, "8"}, {BatchControl::PerHost, "8"},
                                       {BatchControl::Rate, "100"}, {BatchControl::Retries, "0"}}) {
    setTextOf(control(setting), value);
  }
  ASSERT_NO_FATAL_FAILURE(pasteInto(control(BatchControl::Input), arguments.post));
  EXPECT_EQ(textOf(control(BatchControl::Found)), foundLinksText(arguments.links));
  EXPECT_EQ(SendMessageW(control(BatchControl::Table), LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(arguments.links));
  ASSERT_TRUE(IsWindowEnabled(control(BatchControl::Start))) << "Start with links waiting";

  pressKey(control(BatchControl::Table), VK_RETURN);
  const std::string finished = progressText(arguments.links, arguments.links, 0, std::nullopt);
  EXPECT_TRUE(waitFor([&] { return textOf(control(BatchControl::ProgressText)) == finished; }, 60s))
      << "not every link converted: " << textOf(control(BatchControl::ProgressText));
  EXPECT_TRUE(waitFor([&] { return IsWindowEnabled(control(BatchControl::OpenFile)) != FALSE; }, 10s))
      << "the run did not end";
  EXPECT_FALSE(IsWindowEnabled(control(BatchControl::Start))) << "Start with nothing waiting";

  SendMessageW(control(BatchControl::CopyResults), BM_CLICK, 0, 0);
  EXPECT_EQ(clipboardText(), arguments.expected);
  EXPECT_EQ(textOf(control(BatchControl::Status)), resultsCopiedText(arguments.links));
}

// Ctrl+Shift+C copies the results as the button does; Ctrl+S opens the save
// dialog, which Esc closes without closing the window.
TEST_F(BatchWindowAlone, KeysCopyTheResultsAndOpenTheSaveDialog) {
  SetForegroundWindow(batch_);
  ASSERT_TRUE(waitFor([] { return GetForegroundWindow() == batch_; }, 5s)) << "not brought to the front";
  ASSERT_TRUE(waitFor([] { return OpenClipboard(nullptr) != FALSE; }, 5s));
  EmptyClipboard();
  CloseClipboard();
  typeKeys({VK_CONTROL, VK_SHIFT, 'C'});
  EXPECT_TRUE(waitFor([] { return clipboardText() == arguments.expected; }, 10s)) << "Ctrl+Shift+C copied nothing";

  typeKeys({VK_CONTROL, 'S'});
  const HWND dialog = visibleWindowCaptioned(SaveCaption);
  ASSERT_NE(dialog, nullptr) << "Ctrl+S opened no save dialog";
  typeKeys({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10s)) << "the dialog stayed";
  EXPECT_TRUE(IsWindowVisible(batch_)) << "Esc in the dialog closed the window";
}

TEST_F(BatchWindowAlone, KeepsTheSettingsTypedInTheRegistry) {
  EXPECT_EQ(storedSetting(L"jobs"), L"8");
  EXPECT_EQ(storedSetting(L"perHost"), L"8");
  EXPECT_EQ(storedSetting(L"rate"), L"100");
  EXPECT_EQ(storedSetting(L"retries"), L"0");
}

// Last: Esc closes the window, and with it, alone, the program, with 0.
TEST_F(BatchWindowAlone, EscapeEndsTheProgramWithZero) {
  pressKey(control(BatchControl::Table), VK_ESCAPE);
  EXPECT_EQ(exitCodeOf(*process_), std::optional<DWORD>(0));
}

// Ctrl+B in the main window opens the batch window; Esc there closes it
// alone, and the main window's Esc then ends the program with 0.
TEST(BatchWindowFromMainWindow, CtrlBOpensItAndEscClosesItAlone) {
  std::optional<PROCESS_INFORMATION> process = start(arguments.program);
  ASSERT_TRUE(process) << "cannot start " << arguments.program;
  const HWND main = visibleWindowCaptioned(InitialWindowCaption);
  ASSERT_NE(main, nullptr) << "no main window";
  EXPECT_EQ(windowCaptioned(BatchWindowCaption), nullptr) << "the batch window was made at start-up";
  SetForegroundWindow(main);
  EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == main; }, 5s)) << "not brought to the front";
  typeKeys({VK_CONTROL, 'B'});
  const HWND batch = visibleWindowCaptioned(BatchWindowCaption);
  ASSERT_NE(batch, nullptr) << "Ctrl+B opened no batch window";
  // Typed, behind Ctrl+B's releases: posted, it would overtake them and
  // come while Ctrl is still down.
  typeKeys({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(batch); }, 10s)) << "Esc did not close the batch window";
  EXPECT_TRUE(IsWindowVisible(main)) << "the main window went with it";
  EXPECT_EQ(WaitForSingleObject(process->hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program ended";
  pressKey(GetDlgItem(main, EditBoxes[0].id), VK_ESCAPE);
  const std::optional<DWORD> exitCode = exitCodeOf(*process);
  if (!exitCode) TerminateProcess(process->hProcess, 1);
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  closeHandles(*process);
}

}  // namespace
}  // namespace drovane

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::vector<std::string> rest(argv + 1, argv + argc);
  if (rest.size() != 3) {
    std::printf("usage: batch_window_driver DROVANE_EXE POST_FILE EXPECTED_FILE\n");
    return 100;
  }
  drovane::arguments.program = rest[0];
  drovane::arguments.post = drovane::wideFromUtf8(drovane::fileText(rest[1]));
  drovane::arguments.expected = drovane::fileText(rest[2]);
  for (std::size_t at = drovane::arguments.expected.find('\n'); at != std::string::npos;
       at = drovane::arguments.expected.find('\n', at + 1)) {
    ++drovane::arguments.links;
  }
  return RUN_ALL_TESTS();
}
