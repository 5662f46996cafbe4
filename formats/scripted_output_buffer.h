// For tests: an output that keeps what reaches it and fails with a chosen
// reason once a chosen number of bytes went through, as a full disk or a
// closed pipe does.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "formats/checked_output.h"

namespace drovane::testing {

class ScriptedOutputBuffer : public CheckedOutputBuffer {
 public:
  ScriptedOutputBuffer() = default;
  ScriptedOutputBuffer(std::size_t acceptedBytes, std::errc failure)
      : acceptedBytes_(acceptedBytes), failure_(std::make_error_code(failure)) {}

  const std::string& written() const { return written_; }
  int writeCalls() const { return writeCalls_; }

 protected:
  std::error_code writeAll(std::string_view data) override {
    ++writeCalls_;
    if (written_.size() + data.size() > acceptedBytes_) {
      written_.append(data.substr(0, acceptedBytes_ - written_.size()));
      return failure_;
    }
    written_.append(data);
    return {};
  }

 private:
  std::size_t acceptedBytes_ = std::numeric_limits<std::size_t>::max();
  std::error_code failure_;
  std::string written_;
  int writeCalls_ = 0;
};

}  // namespace drovane::testing
