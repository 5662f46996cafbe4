// MainWindow on USER32 and GDI32, ANSI calls throughout: every text is the
// bytes of a Text, handed to Windows and read back unconverted.
//
// The window and its controls keep the layout of window_layout.h. The
// controls are children of the window itself, at their places in its client
// area, so that their clicks reach the window's procedure; the group box is
// drawn beneath them. A conversion runs on a thread of its own, so that the
// window keeps painting while the page is fetched; until it is done, no
// button starts another command.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "net/page_fetcher.h"
#include "ui/button_commands.h"
#include "ui/win32/win32_clipboard.h"
#include "ui/window_services.h"

namespace drovane {

class MainWindow : public WindowServices {
 public:
  // The window with all its controls, not yet shown; nullptr when the window
  // or any control cannot be made.
  static std::unique_ptr<MainWindow> create(HINSTANCE instance, PageFetcher& fetcher);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window, which activates it and puts the focus in the
  // short-link box, and runs the message loop until the window is closed.
  // Gives the quit code, 0.
  int run();

  // True while a conversion fetches on its own thread.
  bool converting() const { return converting_; }

  Text readBoxText(EditBox box) override;
  void writeBoxText(EditBox box, std::string_view text) override;
  void setWindowCaption(std::string_view text) override;
  void showMessageBox(std::string_view text) override;

 private:
  explicit MainWindow(PageFetcher& fetcher) : fetcher_(fetcher) {}

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool createControls(HINSTANCE instance);
  void onActivate(WPARAM wParam);
  void onButton(int id);
  void startConversion(const ConversionRoute& route);
  void finishConversion(WPARAM route, LPARAM result);

  PageFetcher& fetcher_;
  Win32Clipboard clipboard_;
  HWND window_ = nullptr;
  std::array<HWND, 2> boxes_{};  // by EditBox
  HWND lastFocus_ = nullptr;
  bool converting_ = false;
};

}  // namespace drovane
