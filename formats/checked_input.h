// Reads from a stream that reports a failed read instead of throwing it. The
// standard library's file buffers throw from inside a read when the system's
// read fails (standard input closed, or a directory), and an exception that
// escapes a batch's worker thread ends the program.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace drovane {

class CheckedInput {
 public:
  explicit CheckedInput(std::istream& in) : in_(*in.rdbuf()) {}

  // The next byte, or EOF at the end of the stream or once a read failed.
  int nextByte();
  // Up to size bytes into data; 0 at the end of the stream or once a read failed.
  std::size_t read(char* data, std::size_t size);

  // Why a read failed, in the system's words; empty while none did.
  const std::string& error() const { return error_; }

 private:
  // What read() gives, or atEnd once a read failed: the failure's reason is
  // kept and the stream is not read again.
  template <typename Read, typename Result>
  Result guarded(Read read, Result atEnd);

  std::streambuf& in_;
  std::string error_;
};

}  // namespace drovane
