// The Windows clipboard for the copy commands: CF_UNICODETEXT, the text's GBK
// bytes converted with code page 936 (wide_text.h), opened without an owner
// window. Windows makes CF_TEXT of it for programs that ask for that.
#pragma once

#include "ui/clipboard/clipboard.h"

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
