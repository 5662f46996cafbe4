// Where the Win32 batch window's controls sit, in reading order, which is
// also their tab order: the prompt and the text box; the open button and
// the found-links text; the four settings; the table, which takes the room
// the window has to spare; the progress bar and its text; the buttons; the
// status line. Measured at 96 DPI (LayoutDpi) and scaled like the main
// window's layout. The identifiers are the window driver's way to find
// each control.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/main/window_layout.h"

namespace drovane {

enum class BatchControl {
  Prompt,
  Input,
  OpenFile,
  Found,
  JobsLabel,
  Jobs,
  PerHostLabel,
  PerHost,
  RateLabel,
  Rate,
  RetriesLabel,
  Retries,
  Table,
  Progress,
  ProgressText,
  Start,
  Cancel,
  RetryFailed,
  CopyResults,
  CopyTable,
  Save,
  Status,
};
inline constexpr std::size_t BatchControlCount = 22;

// The control's identifier among the window's children.
constexpr int batchControlId(BatchControl control) { return 200 + static_cast<int>(control); }

// The client area the window opens with, at 96 DPI, and the least it may
// be dragged down to.
inline constexpr int BatchClientWidth = 900;
inline constexpr int BatchClientHeight = 560;
inline constexpr int BatchSmallestClientWidth = 720;
inline constexpr int BatchSmallestClientHeight = 400;

// Every control's place in a client area of width x height, at 96 DPI.
std::array<Rect, BatchControlCount> batchControlPlaces(int width, int height);

}  // namespace drovane
