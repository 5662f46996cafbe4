// The system clipboard as the copy commands use it, behind an interface that
// each frontend implements. Texts are ANSI bytes (GBK); a frontend whose
// clipboard holds Unicode converts inside its implementation.
#pragma once

#include <string_view>

namespace drovane {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Takes the clipboard for this program. false when it cannot be had (for
  // example another program holds it); the clipboard is then untouched.
  // Every true is followed by exactly one close().
  virtual bool open() = 0;

  // On the opened clipboard: replaces everything it holds, in every format,
  // with text (stored as the text's bytes and one terminating zero byte).
  // All or nothing: whatever can fail (taking the memory for the copy above
  // all) must happen before the old contents are dropped, so that on false
  // the clipboard still holds what it held before.
  virtual bool replaceText(std::string_view text) = 0;

  // Gives the clipboard back to the system.
  virtual void close() = 0;
};

// Puts text on the clipboard as its only content. true when it is there;
// false when it is not, and then the clipboard keeps its earlier contents.
bool setClipboardText(Clipboard& clipboard, std::string_view text);

}  // namespace drovane
