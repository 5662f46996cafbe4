// MainWindow on USER32 and GDI32, W calls throughout: every text is the GBK
// bytes of a Text inside, UTF-16 (wide_text.h) where Windows takes or gives
// it, so that the window reads the same whatever the system's code page.
//
// The window and its controls keep the layout of window_layout.h, scaled to
// the DPI of the monitor the window is on, anew when that changes. The
// controls are children of the window itself, at their places in its client
// area, so that their clicks reach the window's procedure; the group box is
// drawn beneath them. Each click goes to a CommandRunner, which fetches off
// this thread; its results come back as tasks in a queue of the window's,
// woken by a posted message that carries nothing. Ctrl+B, and a file or a
// text with several links dropped on the window (batch_drop.h), open the
// batch window (batch_window.h).
#pragma once

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "env/env.h"
#include "net/page_fetcher.h"
#include "ui/main/window_services.h"
#include "ui/runner/command_runner.h"
#include "ui/runner/task_queue.h"
#include "ui/win32/batch_drop.h"
#include "ui/win32/focus_keeper.h"
#include "ui/win32/owned_handle.h"
#include "ui/win32/win32_clipboard.h"

namespace drovane {

class MainWindow : public WindowServices {
 public:
  // The window with all its controls, not yet shown; nullptr when the window
  // or any control cannot be made. fetcher and env must outlive the window,
  // and fetcher every conversion the window started on env's threads (see
  // CommandRunner).
  static std::unique_ptr<MainWindow> create(HINSTANCE instance, PageFetcher& fetcher, Env& env);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window, which activates it and puts the focus in the
  // short-link box. Closing it quits the thread's message loop with 0.
  void show();

  // The window's keys (window_keys.h), for the message loop: true when
  // message was one and has been handled; it must then not be dispatched.
  bool handleKey(const MSG& message);

  // What Ctrl+B and a batch drop on the window ask for: the batch window,
  // with the dropped file's or text's links.
  void setBatchOpener(std::function<void(const BatchOpening& input)> open) { openBatch_ = std::move(open); }

  std::optional<Text> readBoxText(EditBox box) override;
  void writeBoxText(EditBox box, std::string_view text) override;
  void setWindowCaption(std::string_view text) override;
  void showMessageBox(std::string_view text) override;

 private:
  MainWindow() = default;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool createControls(HINSTANCE instance);
  void placeControls(int dpi);
  void onDpiChanged(int dpi, const RECT& suggested);
  void acceptBatchDrops();
  void onButton(int id);
  WindowThread windowThread();

  Win32Clipboard clipboard_;
  std::array<HWND, 2> boxes_{};  // by EditBox
  FocusKeeper focus_;
  std::function<void(const BatchOpening&)> openBatch_;
  ComReference<BatchDropTarget> dropTarget_;  // registered from creation to WM_DESTROY
  TaskQueue tasks_;
  // Made once the window exists; goes before the queue it posts to.
  std::optional<CommandRunner> runner_;
  // Last, so that the window is destroyed first, while everything its
  // messages reach is still there, and then the font its controls used.
  OwnedFont font_;  // made for the window's DPI
  OwnedWindow window_;
};

}  // namespace drovane
