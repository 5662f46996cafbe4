// Standard output and error of drovane-cli.exe. Written to a console, the
// tool's UTF-8 text is shown through WriteConsoleW, so that Chinese in a link
// or a CSV field reads right whatever code page the console has; written to
// a file or a pipe, the bytes go out unchanged, as scripts expect them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/checked_output.h"

namespace drovane {

// How much of text ends on a whole UTF-8 character: a lead byte among the
// last three bytes whose sequence runs past the end is left out, with what
// follows it. Bytes that are no UTF-8 count as whole.
std::size_t wholeUtf8Length(std::string_view text);

class ConsoleAwareOutputBuffer : public DescriptorOutputBuffer {
 public:
  explicit ConsoleAwareOutputBuffer(int fd);
  ~ConsoleAwareOutputBuffer() override;

 protected:
  std::error_code writeAll(std::string_view data) override;

 private:
  std::error_code writeConsole(std::string_view data);

  void* console_ = nullptr;  // the console's handle; nullptr for a file or a pipe
  std::string split_;        // the start of a character whose end is still to come
};

}  // namespace drovane
