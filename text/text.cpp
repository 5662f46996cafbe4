/*
 * Implements the Text operations on byte strings in a two-byte code page, where any byte of 80 or
 * above leads a character. Only stripAllSpaces walks characters; the other operations work on raw
 * bytes.
 */
#include "text/text.h"

#include <algorithm>
#include <cstdint>

namespace drovane {
namespace {

bool isLeadByte(unsigned char byte) { return byte >= 0x80; }

bool isFullWidthSpace(std::string_view t, std::size_t i) {
  // The caller must make sure i + 1 lies within t.
  return static_cast<unsigned char>(t[i]) == 0xA1 && static_cast<unsigned char>(t[i + 1]) == 0xA1;
}

}  // namespace

bool isEmptyText(std::string_view t) { return t.empty(); }

Text stripAllSpaces(std::string_view t) {
  Text result;
  result.reserve(t.size());
  std::size_t i = 0;
  while (i < t.size()) {
    if (!isLeadByte(static_cast<unsigned char>(t[i]))) {
      if (t[i] != ' ') result.push_back(t[i]);
      i += 1;
    } else if (i + 1 < t.size()) {
      if (!isFullWidthSpace(t, i)) result.append(t.substr(i, 2));
      i += 2;
    } else {
      break;  // incomplete character at the end
    }
  }
  return result;
}

Text bytesToText(std::string_view b) { return Text(b.substr(0, b.find('\0'))); }

Text bytesToText(Bytes&& b) {
  const std::size_t end = b.find('\0');
  if (end != Bytes::npos) b.resize(end);
  // Moving b out keeps its buffer, so a large page is cut in place rather than copied.
  return std::move(b);
}

Text midText(std::string_view t, int start, int length) {
  // 64-bit arithmetic: start + length must not overflow for any pair of ints.
  const std::int64_t size = static_cast<std::int64_t>(t.size());
  // A start above size also rejects an empty t. For start 2, length INT_MAX and size 3, count is
  // min(INT_MAX, 2) = 2.
  if (start < 1 || start > size || length < 1) return Text();
  const std::int64_t first = start - 1;
  const std::int64_t count = std::min<std::int64_t>(length, size - first);
  return Text(t.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

int charCode(std::string_view t) {
  if (t.empty()) return 0;
  // Going through int8_t makes byte B0 read as -80 rather than 176.
  return static_cast<int>(static_cast<std::int8_t>(t.front()));
}

Text joinTexts(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  Text result;
  result.reserve(size);
  for (std::string_view part : parts) result.append(part);
  return result;
}

}  // namespace drovane
