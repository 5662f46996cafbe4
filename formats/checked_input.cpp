/*
 * Turns an std::ios_base::failure thrown from inside a buffer read into a kept message and an
 * end-of-stream result; once a message is kept, both readers return that result without touching
 * the stream.
 */
#include "formats/checked_input.h"

#include <ios>

namespace drovane {

template <typename Read, typename Result>
Result CheckedInput::guarded(Read read, Result atEnd) {
  if (!error_.empty()) return atEnd;
  try {
    return read();
  } catch (const std::ios_base::failure& failure) {
    error_ = failure.code().message();
    return atEnd;
  }
}

int CheckedInput::nextByte() {
  return guarded([&] { return in_.sbumpc(); }, std::streambuf::traits_type::eof());
}

std::size_t CheckedInput::read(char* data, std::size_t size) {
  return guarded(
      [&] {
        const std::streamsize got = in_.sgetn(data, static_cast<std::streamsize>(size));
        return got > 0 ? static_cast<std::size_t>(got) : std::size_t{0};
      },
      std::size_t{0});
}

}  // namespace drovane
