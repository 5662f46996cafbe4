#include "wine/driver_support.h"

#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ui/win32/wide_text.h"

namespace drovane {

using namespace std::chrono_literals;

// Polls until condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// WM_GETTEXT, which the system carries across processes; GetWindowText
// would not ask another process's edit box.
std::wstring wideTextOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::string asGbk(std::wstring_view text) { return gbkFromWide(text).value_or("(not GBK)"); }

std::string textOf(HWND window) { return asGbk(wideTextOf(window)); }

void setWideTextOf(HWND window, const std::wstring& text) {
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void setTextOf(HWND window, std::string_view text) { setWideTextOf(window, wideFromGbk(text)); }

HWND windowCaptioned(std::string_view caption) { return FindWindowW(nullptr, wideFromGbk(caption).c_str()); }

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

LONG_PTR styleOf(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// The clipboard's CF_UNICODETEXT as GBK; the CF_TEXT that Windows makes of
// it for older programs must be there too.
std::string clipboardText() {
  std::string text = "(clipboard not opened)";
  if (!waitFor([] { return OpenClipboard(nullptr) != FALSE; }, 5s)) return text;
  text = "(no CF_UNICODETEXT)";
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(block));
    const std::size_t size = GlobalSize(block) / sizeof(wchar_t);
    text = chars == nullptr ? "(not locked)" : asGbk(std::wstring_view(chars, wcsnlen(chars, size)));
    if (chars != nullptr && wcsnlen(chars, size) == size) text += "(no zero character)";
    GlobalUnlock(block);
  }
  if (!IsClipboardFormatAvailable(CF_TEXT)) text += "(no CF_TEXT)";
  CloseClipboard();
  return text;
}

namespace {

INPUT keyInput(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  return input;
}

}  // namespace

// Types keys as the keyboard does, into whichever window is in front:
// pressed in the order given, released in reverse. Only input of this kind
// holds Shift down for the window's thread; a posted message cannot.
void typeKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(keyInput(key, 0));
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) inputs.push_back(keyInput(*key, KEYEVENTF_KEYUP));
  EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size()) << "keys typed";
}

std::optional<PROCESS_INFORMATION> start(const std::string& program, const std::string& arguments) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return std::nullopt;
  }
  return process;
}

// Waits a bounded time for the process to end and gives its exit code, or
// nothing when it did not end.
std::optional<DWORD> exitCodeOf(const PROCESS_INFORMATION& process) {
  if (WaitForSingleObject(process.hProcess, 15'000) != WAIT_OBJECT_0) return std::nullopt;
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  return exitCode;
}

void closeHandles(PROCESS_INFORMATION& process) {
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace drovane
