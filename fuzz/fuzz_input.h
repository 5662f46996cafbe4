// Splits a fuzzer's input into the pieces a target needs: a few integers from
// the front, then texts separated by a marker byte sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace drovane::fuzzing {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::int32_t takeInt() {
    std::int32_t value = 0;
    const std::size_t count = rest_.size() < sizeof value ? rest_.size() : sizeof value;
    std::memcpy(&value, rest_.data(), count);
    rest_.remove_prefix(count);
    return value;
  }

  // The bytes up to the next NUL-NUL pair (or to the end).
  std::string_view takeText() {
    const std::size_t end = rest_.find(std::string_view("\0\0", 2));
    const std::string_view text = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 2);
    return text;
  }

  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace drovane::fuzzing
