#include "cli/console_output.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

namespace drovane {
namespace {

// The length of the UTF-8 sequence that lead starts; 1 for any other byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// UTF-16 of utf8; a byte that is no UTF-8 shows as U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');  // never more UTF-16 units than bytes
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                       static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(std::max(size, 0)));
  return wide;
}

// Pieces of a size every Windows console takes in one call.
constexpr std::size_t ConsolePiece = 4096;

}  // namespace

std::size_t wholeUtf8Length(std::string_view text) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (isContinuation(byte)) continue;
    return sequenceLength(byte) > back ? text.size() - back : text.size();
  }
  return text.size();
}

ConsoleAwareOutputBuffer::ConsoleAwareOutputBuffer(int fd) : DescriptorOutputBuffer(fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) console_ = handle;
}

// The base class's destructor could not reach writeConsole any more; a
// character still split at the end is shown as far as it came.
ConsoleAwareOutputBuffer::~ConsoleAwareOutputBuffer() {
  sync();
  if (!split_.empty()) writeConsole({});
}

std::error_code ConsoleAwareOutputBuffer::writeAll(std::string_view data) {
  return console_ != nullptr ? writeConsole(data) : DescriptorOutputBuffer::writeAll(data);
}

// A piece of the text may end inside a character; its start waits in split_
// for the rest. Only an empty data (the end) shows it as it is.
std::error_code ConsoleAwareOutputBuffer::writeConsole(std::string_view data) {
  std::string text = std::move(split_);
  text.append(data);
  const std::size_t whole = data.empty() ? text.size() : wholeUtf8Length(text);
  split_ = text.substr(whole);
  const std::wstring wide = wideFromUtf8(std::string_view(text).substr(0, whole));
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t count = std::min(ConsolePiece, wide.size() - at);
    if (at + count < wide.size() && IS_HIGH_SURROGATE(wide[at + count - 1])) --count;  // a pair stays together
    DWORD written = 0;
    if (!WriteConsoleW(console_, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
      return {static_cast<int>(GetLastError()), std::system_category()};
    }
    at += written;
  }
  return {};
}

}  // namespace drovane
