/*
 * Puts text on a Clipboard, closing it after every successful open, even when the replace fails.
 */
#include "ui/clipboard/clipboard.h"

namespace drovane {

bool setClipboardText(Clipboard& clipboard, std::string_view text) {
  if (!clipboard.open()) return false;
  const bool replaced = clipboard.replaceText(text);
  clipboard.close();
  return replaced;
}

}  // namespace drovane
