/*
 * Hashes a byte string into two 64-bit halves. Each whole 16-byte block is read as two
 * little-endian words, each word is scrambled and folded into its own half, and the halves are
 * chained through each other after every block. The last 1 to 15 bytes are folded in without
 * chaining, then the length. Both halves then pass through finalMix and are added into each other,
 * so every input bit reaches both.
 */
#include "text/fingerprint.h"

#include <bit>
#include <cstddef>

namespace drovane {
namespace {

constexpr std::uint64_t FirstMultiplier = 0x87c37b91114253d5ULL;
constexpr std::uint64_t SecondMultiplier = 0x4cf5ad432745937fULL;

// Up to eight bytes as a little-endian number, on any machine.
std::uint64_t littleEndianWord(std::string_view bytes) {
  std::uint64_t word = 0;
  // Reading from the last byte back puts bytes[0] lowest, so the bytes 01 02 give 0x0201. Fewer
  // than eight bytes leave the high bytes zero.
  for (std::size_t i = bytes.size(); i-- > 0;) word = (word << 8) | static_cast<unsigned char>(bytes[i]);
  return word;
}

std::uint64_t mixedFirstWord(std::uint64_t word) {
  return std::rotl(word * FirstMultiplier, 31) * SecondMultiplier;
}

std::uint64_t mixedSecondWord(std::uint64_t word) {
  return std::rotl(word * SecondMultiplier, 33) * FirstMultiplier;
}

// Spreads every bit of the state over all of its bits.
std::uint64_t finalMix(std::uint64_t state) {
  state ^= state >> 33;
  state *= 0xff51afd7ed558ccdULL;
  state ^= state >> 33;
  state *= 0xc4ceb9fe1a85ec53ULL;
  return state ^ (state >> 33);
}

}  // namespace

Fingerprint fingerprintOf(std::string_view bytes) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  // Rounds down to a multiple of 16: for 37 bytes, two blocks cover 32 bytes and the tail holds 5.
  const std::size_t wholeBlocks = bytes.size() / 16 * 16;
  for (std::size_t at = 0; at < wholeBlocks; at += 16) {
    first ^= mixedFirstWord(littleEndianWord(bytes.substr(at, 8)));
    first = (std::rotl(first, 27) + second) * 5 + 0x52dce729;
    second ^= mixedSecondWord(littleEndianWord(bytes.substr(at + 8, 8)));
    second = (std::rotl(second, 31) + first) * 5 + 0x38495ab5;
  }
  // The last 1 to 15 bytes, without the rounds' chaining.
  const std::string_view tail = bytes.substr(wholeBlocks);
  if (tail.size() > 8) second ^= mixedSecondWord(littleEndianWord(tail.substr(8)));
  if (!tail.empty()) first ^= mixedFirstWord(littleEndianWord(tail.substr(0, 8)));

  // The length separates texts whose tails differ only by trailing zero bytes, since those read as
  // the same word.
  first ^= bytes.size();
  second ^= bytes.size();
  first += second;
  second += first;
  first = finalMix(first);
  second = finalMix(second);
  first += second;
  second += first;
  return {first, second};
}

}  // namespace drovane
