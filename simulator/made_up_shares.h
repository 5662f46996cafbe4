// Shares for links the simulator does not know, for runs that need many
// distinct links that all convert (a batch of thousands, a forum post of
// fifty): any share code names a share whose id and key are made from the
// code, and any share id and user key name one whose code is made from them.
// The values are the same every time, so a test can run twice and compare.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "simulator/sample_shares.h"

namespace drovane::simulator {

struct MadeUpShare {
  std::string code;
  std::string id;
  std::string key;

  SampleShare view() const { return {code, id, key}; }
};

inline std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

inline std::string digitsOf(std::uint64_t value, int count) {
  std::string digits(static_cast<std::size_t>(count), '0');
  for (int i = count - 1; i >= 0; --i, value /= 10) digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  if (digits[0] == '0') digits[0] = '1';
  return digits;
}

inline bool allOf(std::string_view text, bool (*allowed)(char)) {
  if (text.empty() || text.size() > 64) return false;
  for (const char c : text) {
    if (!allowed(c)) return false;
  }
  return true;
}

inline bool isCodeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline std::optional<MadeUpShare> shareForCode(std::string_view code) {
  if (!allOf(code, isCodeCharacter)) return std::nullopt;
  const std::uint64_t hash = fnv1a(code);
  return MadeUpShare{std::string(code), digitsOf(hash, 8), digitsOf(hash >> 20, 10)};
}

inline std::optional<MadeUpShare> shareForIdAndKey(std::string_view id, std::string_view key) {
  if (!allOf(id, isDigit) || !allOf(key, isDigit)) return std::nullopt;
  constexpr std::string_view Alphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::uint64_t hash = fnv1a(key, fnv1a(id) ^ '&');
  std::string code;
  for (int i = 0; i < 8; ++i, hash /= Alphabet.size()) code += Alphabet[hash % Alphabet.size()];
  return MadeUpShare{code, std::string(id), std::string(key)};
}

}  // namespace drovane::simulator
