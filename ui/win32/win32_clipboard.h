// The Windows clipboard for the copy commands: CF_TEXT, the text's bytes in
// the ANSI code page as they are, opened without an owner window.
#pragma once

#include "ui/clipboard.h"

namespace drovane {

class Win32Clipboard : public Clipboard {
 public:
  bool open() override;
  // The memory block is taken and filled before the clipboard is emptied,
  // so that a copy that cannot get its memory loses nothing.
  bool replaceText(std::string_view text) override;
  void close() override;
};

}  // namespace drovane
