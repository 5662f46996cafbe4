// drovane-cli.exe's standard streams under Wine: to a console as characters,
// to a pipe as the very bytes.
#include "cli/console_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace drovane {
namespace {

TEST(ConsoleOutput, HoldsBackOnlyACharacterSplitAtTheEnd) {
  const struct {
    const char* name;
    std::string text;
    std::size_t whole;
  } cases[] = {
      {"empty", "", 0},
      {"ASCII", "ab", 2},
      {"whole three-byte character", "a\xE9\x93\xBE", 4},
      {"three-byte character, two bytes come", "a\xE9\x93", 1},
      {"three-byte character, one byte came", "a\xE9", 1},
      {"four-byte character, three bytes came", "\xF0\x9F\x98", 0},
      {"whole four-byte character", "\xF0\x9F\x98\x80", 4},
      {"lone continuation bytes", "a\x80\x80\x80\x80", 5},
      {"GBK bytes, no UTF-8", "\xC1\xB4", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(wholeUtf8Length(c.text), c.whole) << c.name;
}

// What a file or a pipe gets is what the tool wrote, whatever the bytes.
TEST(ConsoleOutput, PassesBytesToAPipeUnchanged) {
  int ends[2] = {-1, -1};
  ASSERT_EQ(_pipe(ends, 1 << 16, _O_BINARY), 0);
  const std::string bytes = "\xE9\x93\xBE\xE6\x8E\xA5 \xC1\xB4 \xF0\x9F\x98\x80\r\n";
  {
    ConsoleAwareOutputBuffer buffer(ends[1]);
    std::ostream out(&buffer);
    out << bytes.substr(0, 2) << std::flush << bytes.substr(2);
  }
  _close(ends[1]);
  std::string read(bytes.size() + 16, '\0');
  const int size = _read(ends[0], read.data(), static_cast<unsigned>(read.size()));
  _close(ends[0]);
  read.resize(static_cast<std::size_t>(size < 0 ? 0 : size));
  EXPECT_EQ(read, bytes);
}

// The console's cells read back as the characters written, a character cut
// in two between writes included, whatever the console's code page.
TEST(ConsoleOutput, ShowsUtf8AsCharactersInAConsole) {
  // A console of this test's own, whatever it was started with.
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE) << "no console: " << GetLastError();
  SetConsoleOutputCP(1252);
  // Wine's console host may still be starting when AllocConsole returns.
  CONSOLE_SCREEN_BUFFER_INFO before{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!GetConsoleScreenBufferInfo(console, &before) && std::chrono::steady_clock::now() < deadline) Sleep(50);
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &before)) << "the console cannot be read: " << GetLastError();
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  {
    ConsoleAwareOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    out << "ok \xE9\x93" << std::flush << "\xBE\xE6\x8E\xA5 \xC3\xA9\n";
  }
  const std::wstring expected = L"ok \u94FE\u63A5 \u00E9";
  std::wstring cells(expected.size() + 4, L'\0');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(cells.size()),
                                          {0, before.dwCursorPosition.Y}, &read));
  cells.resize(read);
  EXPECT_EQ(cells.substr(0, cells.find_last_not_of(L' ') + 1), expected);
  _close(fd);
}

}  // namespace
}  // namespace drovane
