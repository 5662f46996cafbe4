// Output that remembers why a write failed, so that the tool can say that its
// results were lost, and why, instead of ending as if all went well.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <system_error>

namespace drovane {

// A buffered output stream buffer over some sink. After the first failed
// write it drops all further output and keeps failing.
class CheckedOutputBuffer : public std::streambuf {
 public:
  CheckedOutputBuffer();
  CheckedOutputBuffer(const CheckedOutputBuffer&) = delete;
  CheckedOutputBuffer& operator=(const CheckedOutputBuffer&) = delete;

  // Why the first failed write failed; no error while every write succeeded.
  std::error_code failure() const { return failure_; }

 protected:
  // Writes all of data to the sink, or gives the reason it could not.
  virtual std::error_code writeAll(std::string_view data) = 0;

  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool drain();

  std::array<char, 8192> buffer_{};
  std::error_code failure_;
};

// Writes to an open file descriptor, such as standard output's.
class DescriptorOutputBuffer : public CheckedOutputBuffer {
 public:
  explicit DescriptorOutputBuffer(int fd) : fd_(fd) {}
  ~DescriptorOutputBuffer() override;

 protected:
  std::error_code writeAll(std::string_view data) override;

 private:
  int fd_;
};

// Flushes stream and says why writing to it failed: its buffer's own reason
// when that is a CheckedOutputBuffer, a general input/output error for any
// other failed stream, and no error for a good one.
std::error_code writeFailure(std::ostream& stream);

}  // namespace drovane
