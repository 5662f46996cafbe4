// What the window drivers share: driving another process's windows through
// the messages any Windows program can send another one, reading its texts
// as GBK, its focus and the clipboard, typing keys, and starting and ending
// the program under test. Every wait is bounded.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace drovane {

// Polls until condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

std::wstring wideTextOf(HWND window);
// Marked "(not GBK)" when it holds a character GBK cannot.
std::string asGbk(std::wstring_view text);
std::string textOf(HWND window);
void setWideTextOf(HWND window, const std::wstring& text);
void setTextOf(HWND window, std::string_view text);

HWND windowCaptioned(std::string_view caption);
std::string classOf(HWND window);
LONG_PTR styleOf(HWND window);
// The control that has the focus in window's thread.
HWND focusOf(HWND window);

// The clipboard's text as GBK, or why there is none.
std::string clipboardText();

// Types keys into whichever window is in front: pressed in the order
// given, released in reverse.
void typeKeys(std::initializer_list<WORD> keys);

// Starts program with the arguments (already quoted as needed).
std::optional<PROCESS_INFORMATION> start(const std::string& program, const std::string& arguments = {});
// Waits a bounded time for the process to end and gives its exit code, or
// nothing when it did not end.
std::optional<DWORD> exitCodeOf(const PROCESS_INFORMATION& process);
void closeHandles(PROCESS_INFORMATION& process);

}  // namespace drovane
