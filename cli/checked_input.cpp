/*
 * Wraps a stream buffer so that a read which throws std::ios_base::failure returns end-of-file or
 * zero bytes and keeps the failure's message in error_. Once error_ is set, every later nextByte
 * or read returns at once without touching the stream.
 */
#include "cli/checked_input.h"

#include <ios>

namespace drovane {

int CheckedInput::nextByte() {
  if (!error_.empty()) return std::streambuf::traits_type::eof();
  try {
    return in_.sbumpc();
  } catch (const std::ios_base::failure& failure) {
    error_ = failure.code().message();
    return std::streambuf::traits_type::eof();
  }
}

std::size_t CheckedInput::read(char* data, std::size_t size) {
  if (!error_.empty()) return 0;
  try {
    const std::streamsize got = in_.sgetn(data, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  } catch (const std::ios_base::failure& failure) {
    error_ = failure.code().message();
    return 0;
  }
}

}  // namespace drovane
