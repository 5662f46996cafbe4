// What the button commands need from the window they belong to. Each
// frontend (the Qt window, a native Windows one, the fake in the tests)
// implements this interface; the commands know nothing else of the screen.
//
// Every text crossing this interface is a Text: bytes in the ANSI code page,
// GBK for the Chinese texts. A frontend whose toolkit holds Unicode converts
// at its side of this interface, and nowhere else.
//
// The commands call these services only on the window's own thread and only
// while the window exists; none of them reports a failure, though a box may
// hold text that cannot be read as GBK.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

namespace drovane {

// The two edit boxes of the main window.
enum class EditBox {
  ShortLink,  // 编辑框3, top row
  LongLink,   // 编辑框4, middle row
};

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // The box's whole current text as the user sees it; empty when the box is
  // empty. Reads the control anew on every call. Nothing when the box holds
  // a character that the frontend will not pass on as GBK (a frontend may
  // instead pass such a character on as "?"); the command then fails.
  virtual std::optional<Text> readBoxText(EditBox box) = 0;

  // Replaces the box's whole text, whatever the user had typed or selected.
  virtual void writeBoxText(EditBox box, std::string_view text) = 0;

  // Replaces the window caption until the next call.
  virtual void setWindowCaption(std::string_view text) = 0;

  // Shows text, line breaks (CR LF) included, in a message box with the
  // caption MessageBoxCaption, an OK button only and no icon, modal for the
  // whole program; returns once the user has dismissed it.
  virtual void showMessageBox(std::string_view text) = 0;
};

}  // namespace drovane
