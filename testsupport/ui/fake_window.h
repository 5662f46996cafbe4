// WindowServices and Clipboard for tests: plain state that a test can set up,
// run a command against, and compare whole afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/clipboard/clipboard.h"
#include "ui/main/window_services.h"

namespace drovane::testing {

// Everything a command can change on the screen and the clipboard.
struct ScreenState {
  std::string shortBox;
  std::string longBox;
  std::string caption;
  std::vector<std::string> messageBoxes;  // the texts shown, in order
  std::string clipboard;

  bool operator==(const ScreenState&) const = default;
};

class FakeWindow : public WindowServices {
 public:
  explicit FakeWindow(ScreenState& state) : state_(state) {}

  // A box that reads as holding a character GBK cannot hold.
  std::optional<EditBox> unreadableBox;

  std::optional<Text> readBoxText(EditBox box) override {
    if (box == unreadableBox) return std::nullopt;
    return boxText(box);
  }
  void writeBoxText(EditBox box, std::string_view text) override { boxText(box) = text; }
  void setWindowCaption(std::string_view text) override { state_.caption = text; }
  void showMessageBox(std::string_view text) override { state_.messageBoxes.emplace_back(text); }

 private:
  std::string& boxText(EditBox box) { return box == EditBox::ShortLink ? state_.shortBox : state_.longBox; }

  ScreenState& state_;
};

// A clipboard that can be told to refuse opening or to run out of memory for
// the copy; it checks that every open is closed.
class FakeClipboard : public Clipboard {
 public:
  explicit FakeClipboard(ScreenState& state) : state_(state) {}

  bool refuseOpen = false;
  bool refuseReplace = false;

  bool open() override {
    if (refuseOpen || isOpen_) return false;
    isOpen_ = true;
    return true;
  }
  bool replaceText(std::string_view text) override {
    if (!isOpen_ || refuseReplace) return false;
    state_.clipboard = text;
    return true;
  }
  void close() override { isOpen_ = false; }

  bool isOpen() const { return isOpen_; }

 private:
  ScreenState& state_;
  bool isOpen_ = false;
};

}  // namespace drovane::testing
