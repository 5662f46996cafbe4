// The system clipboard through Qt. The text goes on it as Unicode, converted
// from GBK, which is what the clipboards of Linux desktops carry.
#pragma once

#include "ui/clipboard/clipboard.h"

namespace drovane {

class QtClipboard : public Clipboard {
 public:
  bool open() override;
  // Qt replaces every format at once, and reports no failure of its own; the
  // text is read back to tell whether the clipboard really holds it now.
  bool replaceText(std::string_view text) override;
  void close() override {}
};

}  // namespace drovane
