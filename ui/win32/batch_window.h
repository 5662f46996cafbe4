// The batch window on USER32 and the common controls, W calls throughout:
// pasted text or an opened file, the found-links text, the politeness
// settings, the table of the links found (a virtual list view, see
// batch_list_view.h) with a failed row's reason in a tip (batch_row_tip.h)
// and sorted by a click on a column's header, a progress bar, the
// commands' buttons and a status line cut to its width, whole in its tip
// (text_tip.h). What it
// does is BatchCommands'; this only draws it and passes its user's actions
// on. Every text is GBK inside and UTF-16 where Windows takes it.
//
// The run's worker threads reach this thread as the main window's
// conversions do: a task in the window's queue, woken by a posted message
// that carries nothing.
//
// Keys (handleKey, before a message is dispatched): Tab and Shift+Tab move
// through the controls in reading order, out of the text box too; Enter
// starts, but breaks the line in the text box and presses a focused
// button; Esc closes this window alone; Ctrl+S saves and Ctrl+Shift+C copies
// the results, as their buttons do. Closing it stops a run.
#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "env/env.h"
#include "net/fetch_loop.h"
#include "ui/batch/batch_commands.h"
#include "ui/runner/task_queue.h"
#include "ui/win32/batch_list_view.h"
#include "ui/win32/batch_row_tip.h"
#include "ui/win32/batch_window_layout.h"
#include "ui/win32/focus_keeper.h"
#include "ui/win32/owned_handle.h"
#include "ui/win32/text_tip.h"
#include "ui/win32/win32_clipboard.h"

namespace drovane {

class BatchWindow : public BatchView {
 public:
  // The window with all its controls, not yet shown; nullptr when it or a
  // control cannot be made. closed is told when the user closed it (the
  // window is then hidden, its run stopped, its rows kept). loop, settings
  // and env must outlive the window, loop and env also every run's threads
  // (see BatchRun).
  static std::unique_ptr<BatchWindow> create(HINSTANCE instance, FetchLoop& loop, SettingsStore& settings,
                                             Env& env, std::function<void()> closed);
  BatchWindow(const BatchWindow&) = delete;
  BatchWindow& operator=(const BatchWindow&) = delete;

  // Shows the window in front, activated.
  void show();
  // The links of file, as if the user had opened it, with the focus on
  // Start; ignored during a run.
  void useFile(const std::filesystem::path& file);
  // The links of text (UTF-8) shown in the input box as if pasted, with the
  // focus on Start; ignored during a run.
  void useText(std::string_view text);

  // True when message was one of the window's keys and has been handled; it
  // must then not be dispatched.
  bool handleKey(const MSG& message);

  void rowsReplaced() override;
  void rowsChanged(std::size_t first, std::size_t last) override;
  void summaryChanged() override;

 private:
  explicit BatchWindow(std::function<void()> closed) : closed_(std::move(closed)) {}

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool createControls(HINSTANCE instance);
  void placeControls(int dpi);
  void onCommand(BatchControl control, WORD code);
  void onButton(BatchControl control);
  void sortBy(int column);
  void onClose();
  void readInput();
  void readSettings(bool showKept);
  void showSettings();
  void openFile();
  void saveFile();
  WindowThread windowThread();
  void postAfter(std::chrono::milliseconds delay, std::function<void()> task);
  void runDelayedTask(UINT_PTR timer);
  HWND control(BatchControl which) const { return controls_[static_cast<std::size_t>(which)]; }

  std::function<void()> closed_;
  Win32Clipboard clipboard_;
  std::array<HWND, BatchControlCount> controls_{};
  std::array<HWND, 3> arrows_{};  // of the whole-number settings, in their order
  FocusKeeper focus_;
  BatchSortOrder order_;  // the table's, once its user sorted it
  TextTip statusTip_;  // the status line's whole text
  BatchRowTip rowTip_{[this](std::size_t row) { return failureReasonOf(commands_->rows(), order_.rowAt(row)); }};
  // The window is filling its own boxes: their changes are not the user's.
  bool filling_ = false;
  TaskQueue tasks_;
  std::map<UINT_PTR, std::function<void()>> delayedTasks_;  // by their timers
  UINT_PTR lastTimer_ = 0;
  // Destroyed in the reverse order: the run first, while the queue it posts
  // to is still there; then the window, while everything its messages reach
  // is still there; then the font its controls used.
  OwnedFont font_;  // made for the window's DPI
  OwnedWindow window_;
  // Made once the window exists.
  std::optional<BatchCommands> commands_;
};

}  // namespace drovane
