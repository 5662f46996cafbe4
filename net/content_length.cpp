/*
 * Reads a Content-Length text as a positive length and turns that length into a read size.
 */
#include "net/content_length.h"

#include <algorithm>
#include <limits>

namespace drovane {
namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The signed number at the start of text; huge values saturate instead of
// overflowing.
long long leadingNumber(std::string_view text) {
  // Kept low enough that value * 10 + 9 cannot overflow. It is also the saturated result,
  // 922337203685477571 for a 64-bit long long.
  constexpr long long Largest = std::numeric_limits<long long>::max() / 10 - 9;
  std::size_t at = 0;
  while (at < text.size() && isWhiteSpace(text[at])) ++at;
  bool negative = false;
  // At most one sign, right before the digits: "- 5" reads as 0.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min(value * 10 + (text[at] - '0'), Largest);
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<std::uint64_t> announcedLength(std::optional<std::string_view> headerText) {
  if (!headerText || headerText->size() >= ContentLengthTextLimit) return std::nullopt;
  const long long number = leadingNumber(*headerText);
  // Texts that read as 0, as a negative, or that have no digits all end here as nullopt.
  if (number < 1) return std::nullopt;
  return static_cast<std::uint64_t>(number);
}

std::size_t firstChunkSize(std::optional<std::string_view> headerText) {
  const std::optional<std::uint64_t> length = announcedLength(headerText);
  if (!length) return UnknownLengthChunk;
  // Capping at LargestChunk - 1 before adding one keeps the result within LargestChunk: "5" gives
  // 6, and "200000" gives 102400.
  return static_cast<std::size_t>(std::min<std::uint64_t>(*length, LargestChunk - 1) + 1);
}

}  // namespace drovane
