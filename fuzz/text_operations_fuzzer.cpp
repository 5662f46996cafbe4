// Checks the text operations against plain models written from their rules.
// The findText model is the character-by-character walk the unit tests also
// use; midText is checked both near the text and over the whole int range,
// where start + length would overflow 32 bits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "testsupport/reference_find_text.h"
#include "text/text.h"

namespace {

using drovane::Text;

void check(bool condition) {
  if (!condition) std::abort();
}

// Walks the bytes as the rule gives them: a byte below 0x80 stands alone and is kept unless it is
// 0x20; any other byte opens a two-byte character, kept unless it is the pair 0xA1 0xA1. A lead
// byte with no byte after it is dropped. "a b" gives "ab".
Text modelStripAllSpaces(std::string_view t) {
  Text result;
  for (std::size_t i = 0; i < t.size();) {
    const auto byte = static_cast<unsigned char>(t[i]);
    if (byte < 0x80) {
      if (byte != 0x20) result += t[i];
      i += 1;
    } else {
      if (i + 1 < t.size() && !(byte == 0xA1 && static_cast<unsigned char>(t[i + 1]) == 0xA1)) result += t.substr(i, 2);
      i += 2;
    }
  }
  return result;
}

// Positions are 1-based: start below 1 gives nothing, else positions start through start+length-1,
// clipped at the text's end. For "hello", start 2, length 3 gives "ell". Counting in 64 bits keeps
// start + length from overflowing for any two 32-bit inputs.
Text modelMidText(std::string_view t, std::int64_t start, std::int64_t length) {
  Text result;
  if (start < 1) return result;
  for (std::int64_t p = start; p < start + length && p <= static_cast<std::int64_t>(t.size()); ++p) {
    result += t[static_cast<std::size_t>(p - 1)];
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  drovane::fuzzing::FuzzInput input(data, size);
  const std::int32_t start = input.takeInt();
  const std::int32_t fullLength = input.takeInt();
  // C++ keeps the sign of the dividend in %, so length falls in -4095..4095 and may be negative,
  // which the model turns into an empty result because its loop never starts.
  const std::int32_t length = fullLength % 4096;
  const std::string_view needle = input.takeText();
  const std::string_view haystack = input.rest();

  check(drovane::findText(haystack, needle) == drovane::testing::referenceFindText(haystack, needle));
  check(drovane::stripAllSpaces(haystack) == modelStripAllSpaces(haystack));
  check(drovane::midText(haystack, start % 4096, length) == modelMidText(haystack, start % 4096, length));
  // Full 32-bit values reach here, such as start 2'000'000'000 with length 2'000'000'000, whose
  // sum passes the int32 range.
  check(drovane::midText(haystack, start, fullLength) == modelMidText(haystack, start, fullLength));
  check(drovane::isEmptyText(haystack) == haystack.empty());
  const Text text = drovane::bytesToText(haystack);
  // The check accepts any prefix of the bytes that holds no NUL.
  check(text.find('\0') == Text::npos && haystack.substr(0, text.size()) == text);
  check(drovane::bytesToText(drovane::Bytes(haystack)) == text);
  // The first byte read as signed 8 bits, so 0xFF gives -1; empty text gives 0.
  check(drovane::charCode(haystack) == (haystack.empty() ? 0 : static_cast<std::int8_t>(haystack[0])));
  check(drovane::joinTexts({needle, haystack}) == std::string(needle) + std::string(haystack));
  return 0;
}
